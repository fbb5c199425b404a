// MAINICON for the Linux build, as the XPM picture made by make-icon.sh.

#include "MainIcon.xpm"

const char* const* MainIconPicture() {
    return MainIcon;
}
