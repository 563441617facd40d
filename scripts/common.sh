# Shared by the scripts in this folder: finds the project, installs packages and builds presets.

set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# packages_of GROUP...: what scripts/packages lists for these groups.
packages_of() {
    local group
    for group in "$@"; do
        awk -v heading="[$group]" '/^\[/ { inside = ($0 == heading); next } inside' "$root/scripts/packages"
    done
}

# install_packages GROUP...
install_packages() {
    local package missing=() as_root=()
    if ! command -v apt-get >/dev/null; then
        echo "Without apt-get nothing is installed. These packages, or their equivalents, are needed:" >&2
        packages_of "$@" | xargs >&2
        return
    fi
    for package in $(packages_of "$@"); do
        [[ $(dpkg-query -W -f '${Status}' "$package" 2>/dev/null) == *" installed" ]] || missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build_program: the console program alone, as build/release/corvel. Standard output stays free for a picture.
build_program() {
    install_packages build
    [[ -f $root/build/release/build.ninja ]] || (cd "$root" && cmake --preset release -DBUILD_TESTING=OFF >&2)
    cmake --build "$root/build/release" --target corvel ${JOBS:+--parallel "$JOBS"} >&2
}

# build_preset PRESET: everything, tests included. JOBS, when set, is how many compilers run at once.
build_preset() {
    (cd "$root" && cmake --preset "$1" -DBUILD_TESTING=ON && cmake --build --preset "$1" ${JOBS:+--parallel "$JOBS"})
}

# build_windows: the Windows programs with the stubs of their tests, and the installer, in build/windows.
build_windows() {
    install_packages build windows
    "$root/scripts/windows-libraries"
    (cd "$root" && cmake --preset windows -DBUILD_TESTING=ON && cmake --build --preset windows --target all installer \
        ${JOBS:+--parallel "$JOBS"})
}
