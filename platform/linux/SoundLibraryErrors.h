#pragma once

namespace bh {

// The sound library under the sound theme (ALSA's) writes a dozen lines to standard
// error for every sound asked for on a machine without a sound card; the alert is
// simply silent there, so those lines only flood the terminal. Turns them off, once.
void SilenceSoundLibraryErrors();

}  // namespace bh
