/*
 * Packs modifier keys, mouse buttons and a double-click mark into one byte, a bit for each
 * element. Include and Exclude change the set in place and return it, so calls can be chained;
 * either one is harmless when repeated.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateElement { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// The modifier keys and mouse buttons held during a pointer event, as a small set.
class TShiftState {
  public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShiftStateElement> Elements) {
        for (TShiftStateElement Element : Elements) FBits |= Bit(Element);
    }

    constexpr bool Contains(TShiftStateElement Element) const {
        return (FBits & Bit(Element)) != 0;
    }
    constexpr TShiftState& Include(TShiftStateElement Element) {
        FBits |= Bit(Element);
        return *this;
    }
    constexpr TShiftState& Exclude(TShiftStateElement Element) {
        FBits &= static_cast<std::uint8_t>(~Bit(Element));
        return *this;
    }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

  private:
    // An element's value is its bit position: ssCtrl is 2 and gives 4, ssDouble is 6 and gives 64.
    // FBits has eight bits, so element values must stay below 8.
    static constexpr std::uint8_t Bit(TShiftStateElement Element) {
        return static_cast<std::uint8_t>(1u << Element);
    }

    std::uint8_t FBits = 0;
};
