; vectors.asm: the interrupt vector table of blinky (macro assembler
; source). The macro preprocessor expands VECTOR before the assembler
; sees the table.

        NAME    VECTORS
        EXTERN  _start, _timer_isr

; Every entry is a jump of four bytes; unused entries stop in a loop.
VECTOR  MACRO   target
        JMP     target
        ENDM

        SECTION VECTAB, CODE, AT 0
        VECTOR  _start                  ; 0: reset
        VECTOR  unused                  ; 1: non-maskable interrupt
        VECTOR  unused                  ; 2: illegal instruction
        VECTOR  unused                  ; 3: reserved
        VECTOR  timer0                  ; 4: timer 0

        SECTION CODE
; The C handler is an ordinary function: save what it may change.
timer0:
        PUSH    R0
        PUSH    R1
        PUSH    R2
        CALL    _timer_isr
        POP     R2
        POP     R1
        POP     R0
        RETI

unused:
        JMP     unused

        END
