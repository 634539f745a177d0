# Sourced by run.sh and test.sh: installs the Debian packages that are missing.
# Uses apt-get directly as root, sudo otherwise. Nothing comes from anywhere but Debian.

BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-image-formats-plugins nlohmann-json3-dev libxcb1-dev libxcb-shape0-dev libxcb-xfixes0-dev
                qt6-tools-dev qt6-l10n-tools)
TEST_PACKAGES=(libbenchmark-dev xvfb xcompmgr openbox xdotool x11-utils x11-apps imagemagick
               dbus-daemon dbus-bin at-spi2-core python3-pyatspi qt6-gtk-platformtheme
               desktop-file-utils appstream man-db file qt6-base-private-dev xterm trayer qt6-translations-l10n
               xserver-xephyr x11-xserver-utils tzdata)
# Only the smoke test under other window managers (CI installs them; it skips any that is missing).
SMOKE_PACKAGES=(xfwm4 mutter icewm fluxbox)
# cpack -G DEB works out the package's dependencies with dpkg-shlibdeps and file.
PACKAGE_PACKAGES=(dpkg-dev file)
# Only the fuzz build: clang with libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
