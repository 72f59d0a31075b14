// SPDX-License-Identifier: MIT
#pragma once

namespace velkrin {

// What a screen reader is told of the controls the toolkit does not describe well itself: a
// picture box is one image, a label the text it shows, a panel beneath others decoration. Once
// for the run, before any such control is made, so that no one can ask for one of them before.
void InstallAccessibility();

} // namespace velkrin
