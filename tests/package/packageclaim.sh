# Sourced by the tests that install this project's Debian packages on the machine they run on.
# Such a test changes the machine's packages, so it runs only when asked (ORV_TEST_PACKAGES=1)
# and as root, one at a time. While its packages are installed a marker says a test put them
# there: a run killed between install and purge is cleaned up by the next run, and packages a
# user installed are never removed.
orv_packages=(python3-orvpylonwrapper3x orvcam liborvpylonwrapper3x-dev liborvpylonwrapper3x3)
orv_package_marker=/var/lib/orvpylonwrapper3x-tests/packages-installed-by-a-test

orv_skip_package_test() {
  echo "package test skipped: $1"
  exit 0
}

orv_package_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# dpkg needs the sbin folders, which a test's PATH may lack.
orv_purge_packages() {
  local package known=()
  for package in "${orv_packages[@]}"; do
    dpkg-query -W "$package" >/dev/null 2>&1 && known+=("$package")
  done
  [ ${#known[@]} -eq 0 ] || PATH="/usr/sbin:/usr/bin:/sbin:/bin" dpkg --purge "${known[@]}" >/dev/null
  rm -f "$orv_package_marker"
}

# Returns when the packages may be installed (the marker left, a purge on every way out armed);
# exits as skipped otherwise.
orv_claim_packages() {
  [ "${ORV_TEST_PACKAGES:-}" = 1 ] ||
    orv_skip_package_test "it installs and purges this project's Debian packages on this machine; ORV_TEST_PACKAGES=1 runs it"
  [ "$(id -u)" -eq 0 ] || orv_skip_package_test "installing packages needs root"
  exec 9>/run/lock/orvpylonwrapper3x-package-test.lock
  flock 9
  if [ -e "$orv_package_marker" ]; then
    echo "purging the packages an earlier test run installed and did not remove"
    orv_purge_packages
  fi
  local package
  for package in "${orv_packages[@]}"; do
    orv_package_installed "$package" &&
      orv_skip_package_test "$package is installed on this machine, not by a test (not ours to remove)"
  done
  mkdir -p "$(dirname "$orv_package_marker")"
  : >"$orv_package_marker"
  trap 'orv_purge_packages || true' EXIT
}

# Purges the packages and checks that nothing of the given .deb files is left on the machine:
# each of their paths is gone, or a folder that another package owns.
orv_release_packages() {
  trap - EXIT
  orv_purge_packages
  local package path left=()
  for package in "${orv_packages[@]}"; do
    if dpkg-query -W "$package" >/dev/null 2>&1; then
      echo "$package is still known to dpkg after the purge" >&2
      return 1
    fi
  done
  while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then continue; fi
    left+=("$path")
  done < <(for deb in "$@"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\.||' -e 's|/$||' -e '/^$/d'; done | sort -u)
  if [ ${#left[@]} -gt 0 ]; then
    printf 'left on the machine after the purge: %s\n' "${left[@]}" >&2
    return 1
  fi
}
