/*
 * Edits the stripe reader's settings in a modal dialog. configureMsr() turns the settings into a
 * seven-field record, runs the dialog over it and applies the record unless the user cancels. The
 * four key fields have a second way out: each editor also holds a target on the live setting,
 * through which Enter or Tab writes directly. Insertion order, the kFields table and the indices
 * in applyMsrRecord() must therefore agree.
 */
#include "ui/msr_config_dialog.h"

#include "core/commands.h"
#include "editor/key_definition_editor.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/validator.h"

namespace talvo {
namespace {

// Sets the help context while the view is still at hand, then gives the view to the dialog. The
// returned pointer does not own it; it serves to tie a label to its control.
template <class T>
T* add(tui::Dialog& d, std::unique_ptr<T> view, std::uint16_t helpCtx = tui::hcNoContext) {
    view->helpCtx = helpCtx;
    return d.insert(std::move(view));
}

}  // namespace

std::unique_ptr<tui::Dialog> buildMsrConfigDialog(Context& ctx, tui::Application& app,
                                                  KeyReader& reader) {
    auto d = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 70, 21), "MSR Configure");
    d->options |= tui::ofCentered;
    d->helpCtx = hcMsrConfigure;
    using tui::Rect;
    // The boxes together make up one number, the record's first field, so moving or inserting a
    // name changes what a stored tracks value means.
    auto* tracks = add(*d,
                       std::make_unique<tui::CheckBoxes>(
                           Rect(4, 3, 30, 7),
                           std::vector<std::string>{"Read ISO Track ~1~", "Read ISO Track ~2~",
                                                    "Read AAMVA Track 1", "Read AAMVA Track 2"}),
                       hcMsrTracks);
    add(*d, std::make_unique<tui::Label>(Rect(3, 2, 30, 3), "Tracks Setup", tracks));
    auto* options = add(
        *d,
        std::make_unique<tui::CheckBoxes>(
            Rect(38, 3, 62, 7), std::vector<std::string>{"~B~/F+Checksum mode", "~S~end Sentinels",
                                                         "~F~orce lower case"}),
        hcMsrTracks);
    add(*d, std::make_unique<tui::Label>(Rect(37, 2, 50, 3), "Options", options));
    // Three characters are enough for the largest value accepted, 255; the validator rules out 0
    // and anything above 255.
    auto* delay = add(*d,
                      std::make_unique<tui::InputLine>(
                          Rect(27, 8, 32, 9), 3, std::make_unique<tui::RangeValidator>(1, 255)),
                      hcMsrDataPlayDelay);
    add(*d, std::make_unique<tui::Label>(Rect(3, 8, 25, 9), "~D~ata play delay (1ms)", delay));
    // One row of the dialog for each key sequence; labelEnd is the column where the label's
    // rectangle stops, short of the editors at column 22 or right up to it.
    struct Field {
        int row;
        const char* label;
        int labelEnd;
        std::uint16_t helpCtx;
        // A pointer to member, so the table can be constant and still be applied to the settings
        // of whichever context is passed in.
        DefinitionText MsrSettings::*setting;  // what Enter and Tab in the field write at once
    };
    static constexpr Field kFields[] = {
        {10, "~Header~-key:", 15, hcMsrHeaderKey, &MsrSettings::headerKey},
        {12, "~Seperator~-key:", 19, hcMsrSeparatorKey, &MsrSettings::separatorKey},
        {14, "~Inter-Tracks~ Key:", 22, hcMsrTrackAndTrailerKeys, &MsrSettings::interTrackKey},
        {16, "MCR ~Trailer~-Key:", 21, hcMsrTrackAndTrailerKeys, &MsrSettings::trailerKey}};
    // Numbers the targets 1 to 4 in table order, from header to trailer; reordering kFields would
    // renumber them.
    int index = 1;
    for (const Field& f : kFields) {
        const EditorTarget target =
            EditorTarget::stripeReaderField(ctx.setup.msr.*f.setting, index++);
        // The editor starts with empty text; the present setting reaches it with the data record
        // when the dialog is executed.
        auto* field =
            add(*d,
                std::make_unique<KeyDefinitionEditor>(Rect(22, f.row, 62, f.row + 1), "", target,
                                                      ctx.setup.options, app, reader),
                f.helpCtx);
        add(*d,
            std::make_unique<tui::Label>(Rect(3, f.row, f.labelEnd, f.row + 1), f.label, field));
    }
    add(*d,
        std::make_unique<tui::Button>(Rect(12, 18, 22, 20), "O~K~", tui::cmdOK, tui::bfDefault));
    add(*d, std::make_unique<tui::Button>(Rect(23, 18, 33, 20), "Cancel", tui::cmdCancel,
                                          tui::bfNormal));
    return d;
}

// The order is that of the controls: tracks, options and delay take fields 0 to 2, the kFields
// rows 3 to 6. The inter-track key, third in the table, is thus r[5].
tui::DataRecord msrRecord(const MsrSettings& m) {
    return {m.tracks,
            m.options,
            m.dataPlayDelay.str(),
            m.headerKey.str(),
            m.separatorKey.str(),
            m.interTrackKey.str(),
            m.trailerKey.str()};
}

void applyMsrRecord(const tui::DataRecord& r, MsrSettings& m) {
    // A short record changes nothing, which also keeps the fixed indices below within bounds.
    if (r.size() < 7) return;
    m.tracks = tui::asNumber(r[0]);
    m.options = tui::asNumber(r[1]);
    m.dataPlayDelay = tui::asText(r[2]);
    m.headerKey = tui::asText(r[3]);
    m.separatorKey = tui::asText(r[4]);
    m.interTrackKey = tui::asText(r[5]);
    m.trailerKey = tui::asText(r[6]);
}

void configureMsr(Context& ctx, tui::Application& app, KeyReader& reader) {
    auto dialog = buildMsrConfigDialog(ctx, app, reader);
    tui::DataRecord record = msrRecord(ctx.setup.msr);
    // On OK all seven settings are replaced from the record, the key sequences included. On Cancel
    // the record is dropped, but a key field already confirmed with Enter or Tab keeps its new
    // text, as nothing here restores it.
    if (app.executeDialog(*dialog, &record) != tui::cmdCancel)
        applyMsrRecord(record, ctx.setup.msr);
}

}  // namespace talvo
