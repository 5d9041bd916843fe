/* timer.c: timer 0 interrupts once a millisecond and counts the ticks. */
#include "board.h"
#include "timer.h"

static volatile unsigned int ticks;

void timer_init(void)
{
    TIMER0_CTRL = 0;
    TIMER0_RELOAD = (unsigned int)(0x10000ul - CPU_HZ / 8u / TICK_HZ);
    TIMER0_IRQ = TIMER0_IRQ_ON | TIMER0_IRQ_PRI;
    TIMER0_CTRL = TIMER0_RUN | TIMER0_DIV8;
}

void timer_isr(void)
{
    ++ticks;
}

unsigned int timer_ticks(void)
{
    return ticks; /* a 16-bit read cannot be torn on this CPU */
}

void timer_wait(unsigned int ms)
{
    unsigned int start = timer_ticks();

    /* Unsigned subtraction stays right when the counter wraps. */
    while ((unsigned int)(timer_ticks() - start) < ms)
        ;
}
