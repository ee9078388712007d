#pragma once
// A photo of the list shown over the builder dialog, or the error box that
// names it when it is not a picture that can be shown.
#include <string>

namespace kestrova::builder {

// Read from the current directory now, whatever the list measured.
void previewPhoto(const std::string& name);

}  // namespace kestrova::builder
