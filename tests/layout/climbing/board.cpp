// clang-format off
// The fixture of the include check: each line ending in "refused" climbs and must be reported, and no other line.
#include "core/word_board.h"
#include "../shell/main_menu.h"  // refused
#include <../platform/engine_internal.h>  // refused
#include "core/../../src/shell/main_menu.h"  // refused
#  include "../core/economy.h" // refused
	#include"../core/record.h" // refused
#include ".." // refused
#include "core/..hidden.h"  // a name that starts with dots stays in its folder
#include "core/record...h"
#include "...h"
// #include "../shell/main_menu.h"  a comment includes nothing
const char* path = "#include \"../core/economy.h\"";
