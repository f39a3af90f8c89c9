// The program's own texts of the five numbered message lists, used where local.json gives none.
#pragma once
#include "base/message_table.h"

BuiltinMessages BuiltinAppMessages();
BuiltinMessages BuiltinSystemMessages();
BuiltinMessages BuiltinSaveLoadMessages();
BuiltinMessages BuiltinPadDInputMessages();
BuiltinMessages BuiltinPadXInputMessages();
