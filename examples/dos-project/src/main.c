/* main.c: blinky blinks the board's LED. */
#include "board.h"
#include "led.h"
#include "timer.h"

#ifdef DEBUG
#define BLINK_MS 100u /* a debug build blinks fast, so it is easy to tell */
#else
#define BLINK_MS 500u
#endif

int main(void)
{
    led_init();
    timer_init();

    for (;;) {
        led_toggle();
        timer_wait(BLINK_MS);
    }
}
