// Holds a press at the top of a fader set to -36 dB for one second on a clock of its own, and
// prints the level it reached by the linear law from -72 to 0.
#include <fader/Law.h>
#include <fader/Motion.h>

#include <cstdio>

int main() {
    const fader::Law law = fader::Law::linear(-72, 0);
    fader::Motion motion;
    motion.setPosition(law.positionAt(-36));
    motion.press(1.0, 0);
    for (std::uint32_t now = 15; now <= 1000; now += 15) motion.advance(now);
    motion.release();
    std::printf("%.2f\n", law.levelAt(motion.position()));
    return 0;
}
