// Progress and completion of a programming run, the same for every keyboard type: status
// messages in interactive mode, one console line rewritten in place in batch mode.
#pragma once

#include <string>
#include <string_view>

#include "link/keyboard_link.h"

namespace talvo {

class TransferProgress {
  public:
    explicit TransferProgress(KeyboardLink& link) : link_(link) {}

    // Interactive: "Programming keyboard using " + link name + "...".
    void announce();
    // Batch: writes "Programming key " and remembers where the count goes.
    void begin();
    // Item n of total: the interactive text `label` + n + " of " + total, or the batch count.
    void show(std::string_view label, int n, int total);

  private:
    KeyboardLink& link_;
    bool begun_ = false;
    int x_ = 1, y_ = 1;
};

// Interactive end of a successful run: a short high beep and the box " POS Setup completed. ".
void announceCompletion(KeyboardLink& link);

// The status prefix of the progress texts: "(" + link name + ") ".
std::string progressPrefix(const KeyboardLink& link);

}  // namespace talvo
