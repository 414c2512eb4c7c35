// Programming from the menu (F10, F5, "~P~rogram-kbd"): the status window, the sequence of the
// setup's keyboard type run to its end, the window removed again.
#pragma once

#include "core/context.h"

namespace talvo {

class TalvoApplication;

void programFromMenu(TalvoApplication& app, Context& ctx);

}  // namespace talvo
