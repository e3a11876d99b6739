/*
 * Keeps a label's size in step with its text. Changes of caption, wrapping or automatic sizing,
 * and the end of loading, go through AdjustSize, which measures with the font and wrap mode that
 * Paint later draws with.
 */
#include "TLabel.h"

#include <QFontMetrics>
#include <QJsonValue>
#include <utility>

#include "QtFonts.h"
#include "QtText.h"
#include "SettingValues.h"

TSettings TLabel::Settings() {
    return With(ControlSettings(),
                {
                    {"Caption", For<TLabel>([](TLabel& L, const QJsonValue& V, auto&) {
                         L.SetCaption(TextOf(V));
                     })},
                    {"AutoSize", For<TLabel>([](TLabel& L, const QJsonValue& V, auto&) {
                         L.SetAutoSize(BooleanOf(V));
                     })},
                    {"WordWrap", For<TLabel>([](TLabel& L, const QJsonValue& V, auto&) {
                         L.SetWordWrap(BooleanOf(V));
                     })},
                });
}

void TLabel::SetCaption(std::string Value) {
    FCaption = std::move(Value);
    AdjustSize();
    Invalidate();
}

// Turning it off leaves the label at the size it last took.
void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustSize();
}

void TLabel::SetWordWrap(bool Value) {
    FWordWrap = Value;
    AdjustSize();
    Invalidate();
}

// Measures once more with the font, width and alignment that stand when loading ends.
void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustSize();
}

void TLabel::AdjustSize() {
    // An aligned label's size is its parent's to give.
    if (!FAutoSize || Align() != alNone) return;
    const TTextWrap Wrap = FWordWrap ? TTextWrap::Words : TTextWrap::None;
    // The width limits the text only when wrapping. A wrapped label 100 wide whose text measures
    // 80 by 45 stays 100 wide and becomes 45 high; unwrapped, it takes both measured sizes.
    const int WrapWidth = FWordWrap ? Width() : 0;
    const QRect Extent =
        QFontMetrics(ToQFont(Font()))
            .boundingRect(QRect(0, 0, WrapWidth, 0), TextFlags(Wrap), ToDisplayText(FCaption));
    SetBounds(Left(), Top(), FWordWrap ? Width() : Extent.width(), Extent.height());
}

void TLabel::Paint() {
    TGraphicControl::Paint();
    TCanvas& Canvas = *this->Canvas();
    Canvas.Font = Font();
    Canvas.Brush.Color = Color();
    const TRect Area{0, 0, Width(), Height()};
    Canvas.FillRect(Area);
    Canvas.TextInRect(Area, FCaption, FWordWrap ? TTextWrap::Words : TTextWrap::None);
}
