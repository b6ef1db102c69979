/* The kernel's own cost of a move's process: a static program with no C
 * library at all that exits at once. Nothing a real engine could do costs
 * less than starting and ending it. */
void _start(void) {
    __asm__ volatile("mov $60, %eax\n\t" /* exit */
                     "xor %edi, %edi\n\t"
                     "syscall");
    for (;;) {
    }
}
