#pragma once

// The application-wide appearance, in place of the system appearance setting. GUI thread
// only, after the application object exists.
namespace AppKitAppearance {

// Forces the dark appearance: the Fusion style with a dark palette, whatever the desktop's
// theme says.
void setDarkAqua();

} // namespace AppKitAppearance
