/* led.c: drives the LED on port 2, bit 0. */
#include "board.h"
#include "led.h"

void led_init(void)
{
    PORT2 &= ~LED_BIT;  /* off before the pin becomes an output */
    PORT2_DIR |= LED_BIT;
}

void led_on(void)
{
    PORT2 |= LED_BIT;
}

void led_off(void)
{
    PORT2 &= ~LED_BIT;
}

void led_toggle(void)
{
    PORT2 ^= LED_BIT;
}
