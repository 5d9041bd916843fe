/* timer.h: a millisecond tick from timer 0. */
#ifndef TIMER_H
#define TIMER_H

void timer_init(void);
unsigned int timer_ticks(void);
void timer_wait(unsigned int ms);

/* The handler of the timer 0 interrupt, called from vectors.asm. */
void timer_isr(void);

#endif
