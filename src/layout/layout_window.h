// The "Define Keyboard Layout" window: the layout view in a movable, closable blue window that
// fills the desktop. The program-mode handshake shows the same window while it waits.
#pragma once

#include "core/context.h"
#include "layout/layout_services.h"
#include "layout/layout_view.h"
#include "tui/window.h"

namespace talvo {

class LayoutWindow : public tui::Window {
  public:
    LayoutWindow(Context& ctx, const LayoutServices& services);
    ~LayoutWindow() override;

    LayoutView* view() const { return view_; }

  private:
    Context& ctx_;
    LayoutView* view_ = nullptr;
};

}  // namespace talvo
