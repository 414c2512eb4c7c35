#include "core/setup_load_save.h"

#include "core/last_file.h"
#include "core/messages.h"
#include "core/setup_file.h"
#include "core/strings.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace talvo {
namespace {

// The file dialogs' history lists.
constexpr std::uint16_t kOpenHistory = 100;
constexpr std::uint16_t kSaveAsHistory = 101;

std::string replaceName(std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

const char* const kNotSaved = "\r      Keys layout not saved !!";

}  // namespace

std::uint16_t loadSetup(Context& ctx, bool withDialog) {
    KeyboardSetup& s = ctx.setup;
    std::uint16_t result = cmdCancel;
    bool proceed = true;
    if (withDialog) {
        std::optional<std::string> chosen;
        if (ctx.ui) {
            chosen = ctx.ui->fileDialog(FileDialogRequest{kSetupMask, "Load keys setup file",
                                                          "~N~ame", true, kOpenHistory,
                                                          hcFileDialog, kSetupExtension});
        }
        if (chosen) {
            s.setupFileName = *chosen;
        } else {
            proceed = false;
        }
    }
    if (proceed) {
        result = cmdOK;
        s.loadedFormat = LoadedFormat::none;
        s.resetGrid();
        const SetupRead read = readSetupFile(ctx.files(), s.setupFileName, s);
        if (read == SetupRead::notFound) {
            if (ctx.options.batchMode || !ctx.ui) {
                if (!ctx.options.quietMode) {
                    ctx.console().write(s.setupFileName.str() + " not found !! ");
                    ctx.console().newLine();
                }
                result = cmdCancel;
            } else {
                ctx.ui->messageBox(replaceName("%s not found !!\r\rCreating New setup !",
                                               justFileName(s.setupFileName)),
                                   MessageKind::error, kButtonOK);
            }
        } else if (read == SetupRead::error) {
            result = cmdCancel;
            if (!ctx.options.batchMode && ctx.ui) {
                ctx.ui->messageBox(replaceName("Error reading file %s", s.setupFileName),
                                   MessageKind::error, kButtonOK);
            }
        }
    }
    s.applyKeypadRule();
    return result;
}

bool saveSetup(Context& ctx, bool withDialog) {
    KeyboardSetup& s = ctx.setup;
    UiServices* ui = ctx.ui;
    auto box = [&](std::string_view text, MessageKind kind, unsigned buttons) -> std::uint16_t {
        return ui ? ui->messageBox(text, kind, buttons) : cmdOK;
    };
    if (s.loadedFormat == LoadedFormat::old) {
        if (box("Layout was loaded in old format.\r\rSave layout in new format ? \r",
                MessageKind::warning, kButtonOK | kButtonCancel) == cmdCancel) {
            box(kNotSaved, MessageKind::error, kButtonOK);
            return false;
        }
        s.setupFileName = defaultExtension(s.setupFileName, kSetupExtension);
    }
    for (;;) {
        if (withDialog) {
            const std::string dir = justPathName(s.setupFileName);
            if (!dir.empty() &&
                addBackslash(dir) == fullPathName("", ctx.files().currentDirectory())) {
                s.setupFileName = justFileName(s.setupFileName);
            }
            std::optional<std::string> chosen;
            if (ui) {
                chosen = ui->fileDialog(FileDialogRequest{s.setupFileName.str(), "Save file as",
                                                          "~N~ame", false, kSaveAsHistory,
                                                          hcFileDialog, kSetupExtension});
            }
            if (!chosen) {
                box(kNotSaved, MessageKind::error, kButtonOK);
                return false;
            }
            s.setupFileName = (*chosen == "..\\" || *chosen == "../") ? std::string() : *chosen;
        }
        bool written = false;
        if (!s.setupFileName.empty()) {
            if (withDialog && ctx.files().openRead(s.setupFileName) != nullptr) {
                if (box("\rFile exists !  Overwrite file ?", MessageKind::warning,
                        kButtonOK | kButtonCancel) == cmdCancel) {
                    box(kNotSaved, MessageKind::error, kButtonOK);
                    continue;
                }
            }
            written = ctx.files().writeFile(s.setupFileName, encodeSetupFile(s));
        }
        if (written) {
            s.loadedFormat = LoadedFormat::current;
            beep(ctx, 2000, 80);
            box("\r    Keys layout saved. ", MessageKind::information, kButtonOK);
            return true;
        }
        if (box(replaceName("Error writing file %s", s.setupFileName), MessageKind::error,
                kButtonOK | kButtonCancel) == cmdCancel) {
            return false;
        }
        if (!ui) return false;  // no one to retry for
    }
}

}  // namespace talvo
