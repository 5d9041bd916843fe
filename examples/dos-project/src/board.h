/* board.h: the parts of the 70392 evaluation board that blinky uses. */
#ifndef BOARD_H
#define BOARD_H

/* The peripheral registers are 16 bits wide and live at the top of the
 * data space. */
#define REG16(addr) (*(volatile unsigned int *)(addr))

#define PORT2          REG16(0xFFC4u) /* port 2 data */
#define PORT2_DIR      REG16(0xFFC6u) /* port 2 direction, 1 = output */
#define TIMER0_CTRL    REG16(0xFF50u) /* timer 0 control */
#define TIMER0_RELOAD  REG16(0xFF52u) /* timer 0 reload value */
#define TIMER0_IRQ     REG16(0xFF54u) /* timer 0 interrupt control */

#define TIMER0_RUN     0x0040u /* the timer counts */
#define TIMER0_DIV8    0x0003u /* prescaler: CPU clock / 8 */
#define TIMER0_IRQ_ON  0x0040u /* the interrupt is enabled */
#define TIMER0_IRQ_PRI 0x000Cu /* priority 3 of 0..15 */

#define CPU_HZ  20000000ul /* 20 MHz crystal */
#define TICK_HZ 1000u      /* timer 0 interrupts once a millisecond */

#define LED_BIT 0x0001u    /* the LED is wired to port 2, bit 0, active high */

#endif
