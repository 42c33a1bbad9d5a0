// clang-format off
// C files are read too.
#include <stdio.h>
#include "../bench/phone_screen.h" // refused
