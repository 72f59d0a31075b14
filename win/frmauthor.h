// SPDX-License-Identifier: MIT
#pragma once

#include "form_window.h"

namespace velkrin::win {

// The About dialog, made afresh from the design at each opening.
class frmAuthor {
public:
    explicit frmAuthor(FormWindow& opener);
    // Returns when "Bye " or Enter has closed it.
    void ShowModal();

private:
    void Frame1MouseMove();
    void Frame2MouseMove();
    void cmdOkClick();

    FormWindow window_;
};

} // namespace velkrin::win
