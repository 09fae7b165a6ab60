# Shared by the scripts: the Debian packages each part needs, and installing them.

# Installs the Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# The Linux program and its unit tests; gettext compiles and checks the
# catalogues, locales' sources make the test locales.
LINUX_PACKAGES=(cmake make g++ pkg-config libgtest-dev googletest libbenchmark-dev zlib1g-dev liblzo2-dev
  libfltk1.3-dev libxcursor-dev libxinerama-dev libcanberra-dev fonts-dejavu-core fonts-dejavu-extra gettext locales)
# The Windows program, cross-built, and Wine to run it and its tests.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix mingw-w64-tools googletest libz-mingw-w64-dev wine wine64 fonts-wine
  gettext locales)
# The fuzzers: clang with libFuzzer and the sanitizers.
FUZZ_PACKAGES=(clang libclang-rt-14-dev liblzo2-dev)
# Real windows without a screen, clicks and screenshots.
GUI_TEST_PACKAGES=(xvfb xauth xdotool openbox imagemagick x11-utils)
# The release: the Debian package and its checks (hardening-check is in
# devscripts), the RPM (rpmbuild, and rpm to install it into a scratch root),
# the Windows setup program and zip.
PACKAGE_PACKAGES=(dpkg-dev lintian devscripts appstream desktop-file-utils man-db rpm nsis zip unzip)
