#!/usr/bin/env bash
# Shared set-up of ./run and ./test: Debian packages, configure, build.
# Usage: scripts/setup.sh [build-target...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-pdf-dev qt6-speech-dev libqt6sql6-sqlite libqt6sql6-odbc qt6-qpa-plugins
  libsqlite3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev libkainjow-mustache-dev
  unixodbc-dev libgl-dev xvfb xauth fonts-dejavu-core fonts-liberation
  # ODBC: the driver manager and its tools (isql, odbcinst), FreeTDS's driver
  # for SQL Server, and the SQLite driver that the ODBC tests run on.
  unixodbc odbcinst tdsodbc libsqliteodbc
  # An independent T-SQL parser, which reads the SQL Server scripts in a test.
  python3-sqlglot
)
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq || true
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# FreeTDS registered with unixODBC, so that the sign-on offers it. A machine
# that already registers it (under any name) keeps its own registration.
freetds_template=/usr/share/tdsodbc/odbcinst.ini
if command -v odbcinst >/dev/null && [ -f "$freetds_template" ]; then
  drivers_ini="$(odbcinst -j | sed -n 's/^DRIVERS\.*: *//p')"
  if ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1 \
      && ! { [ -f "$drivers_ini" ] && grep -qiE '^[[:space:]]*Driver[[:space:]]*=.*libtdsodbc' "$drivers_ini"; }; then
    echo "Registering FreeTDS's ODBC driver with unixODBC ($drivers_ini)"
    $sudo_cmd odbcinst -i -d -f "$freetds_template"
  fi
fi

build="${BUILD_DIR:-$here/build}"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$here"
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "${launcher[@]}"
fi
cmake --build "$build" --parallel "$(nproc)" ${1:+--target "$@"}
