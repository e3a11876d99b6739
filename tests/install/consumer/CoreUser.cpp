// Prints the handle's top after a press at 200 on a 249-pixel fader and after each tick.
#include <fader/Motion.h>

#include <cstdio>

int main() {
    fader::Motion motion;
    motion.setHeight(249);
    motion.press(200, 0);
    std::printf("%d", motion.handleTop());
    for (std::uint32_t now = 15; motion.handleTop() != motion.targetTop(); now += 15) {
        motion.tick(now);
        std::printf(" %d", motion.handleTop());
    }
    std::printf("\n");
    return 0;
}
