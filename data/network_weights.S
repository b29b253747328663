// The policy network's weights, embedded as read-only data straight from the
// binary file (little-endian float32 in the order of network/weights.h), so
// the 7 MB of weights cost no compile time. Without a trained file the build
// embeds zeros instead: the network then gives uniform priors.
// KORVI_WEIGHTS_FILE (a quoted path) or KORVI_WEIGHTS_ZERO comes from CMake.

#define KORVI_CAT2(a, b) a##b
#define KORVI_CAT(a, b) KORVI_CAT2(a, b)
#define KORVI_SYMBOL(name) KORVI_CAT(__USER_LABEL_PREFIX__, name)

#if defined(__ELF__)
    .section .rodata
#elif defined(_WIN32)
    .section .rdata,"dr"
#else
    .section .rodata
#endif
    .balign 64
    .globl KORVI_SYMBOL(korvi_network_weights_data)
KORVI_SYMBOL(korvi_network_weights_data):
#if defined(KORVI_WEIGHTS_FILE)
    .incbin KORVI_WEIGHTS_FILE
#else
    .zero 7405580
#endif
    .globl KORVI_SYMBOL(korvi_network_weights_end)
KORVI_SYMBOL(korvi_network_weights_end):
    .byte 0

#if defined(__ELF__)
    .section .note.GNU-stack,"",%progbits
#endif
