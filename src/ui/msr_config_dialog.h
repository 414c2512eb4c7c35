// The MSR Configure dialog: which tracks the stripe reader reads, its output options, the data
// play delay, and the four key sequences it sends around the track data, typed as keys into
// key definition editors.
#pragma once

#include <memory>

#include "core/context.h"
#include "editor/key_reader.h"
#include "tui/application.h"
#include "tui/data_record.h"
#include "tui/dialog.h"

namespace talvo {

// The dialog, not yet executed; the key fields read their keys through `reader`.
std::unique_ptr<tui::Dialog> buildMsrConfigDialog(Context& ctx, tui::Application& app,
                                                  KeyReader& reader);

// The dialog's data record from the settings and back, in the order of its controls.
tui::DataRecord msrRecord(const MsrSettings& msr);
void applyMsrRecord(const tui::DataRecord& record, MsrSettings& msr);

// Runs the dialog over the setup's stripe-reader settings; they change only on OK (apart from
// key fields confirmed with Enter or Tab, which write their text at once).
void configureMsr(Context& ctx, tui::Application& app, KeyReader& reader);

}  // namespace talvo
