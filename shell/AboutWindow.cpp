#include "shell/frmBrownhorn.h"

namespace bh {

void frmBrownhorn::mnuAbout_Click() {
  // A closed About window is released here, outside its own handlers.
  if (about_ && !about_->window.loaded()) about_.reset();
  if (!about_) about_ = std::make_unique<frmAbout>(platform_);
  about_->window.Show();
}

frmAbout* frmBrownhorn::about() const {
  return about_ && about_->window.loaded() ? about_.get() : nullptr;
}

}  // namespace bh
