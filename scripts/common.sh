# Shared by ./run, ./test and .ci/run: installs what the build needs, configures, builds.
# Quiet when all is well; on failure it names the step and shows its output.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LOG_DIR="$ROOT/build/logs"
mkdir -p "$LOG_DIR"

# Debian packages the build, the tests and the game need.
PACKAGES=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  librsvg2-bin fonts-dejavu-core
  python3
  libboost-graph-dev
  libimgui-dev
  python3-matplotlib
)

# What the browser build and its test need on top: emscripten, Debian's source tools (SDL is
# built from Debian's own sources), the Ogg encoder, font cutter and PNG quantiser for its data, node with
# npm for the server and the test; the test plays it in Chromium.
WEB_PACKAGES=(emscripten dpkg-dev vorbis-tools fonttools pngquant gzip)

step() {
  # step NAME COMMAND...: runs the command with its output in a log, shown only on failure.
  local name="$1"; shift
  local log="$LOG_DIR/${name// /-}.log"
  if ! "$@" >"$log" 2>&1; then
    echo "FAILED: $name ($*)" >&2
    tail -n 80 "$log" >&2
    echo "(full log: $log)" >&2
    exit 1
  fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "FAILED: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
  fi
  step "apt-get update" $sudo apt-get update -qq
  step "apt-get install" $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  # configure PRESET: only when the build folder is new; Ninja re-runs CMake itself after that.
  local preset="$1"
  if [ ! -f "$ROOT/build/$preset/build.ninja" ]; then
    step "configure $preset" cmake --preset "$preset" -S "$ROOT"
  fi
}

build() {
  # build PRESET [TARGET...]
  local preset="$1"; shift
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  step "build $preset" cmake --build "$ROOT/build/$preset" "${targets[@]}"
}

run_tests() {
  local preset="$1"
  step "tests $preset" ctest --test-dir "$ROOT/build/$preset" --output-on-failure --no-tests=error -j "$(nproc)"
}

web_packages() {
  # node may come from elsewhere than Debian (a newer one): only a machine without it gets Debian's.
  local extra=()
  command -v node >/dev/null || extra+=(nodejs)
  command -v npm >/dev/null || extra+=(npm)
  install_packages "${WEB_PACKAGES[@]}" "${extra[@]}"
}

web_build() {
  # Builds build/web/site, the browser version. SDL and its libraries are built once into a
  # cache outside the work tree (scripts/web/deps.sh), keyed by their versions.
  web_packages
  export NODE_PATH=/usr/share/nodejs  # emcc's tools need Debian's node modules
  local deps
  deps="$("$ROOT/scripts/web/deps.sh" | tail -n 1)"
  if [ -f "$deps/env.sh" ]; then
    # shellcheck source=/dev/null
    source "$deps/env.sh"
  fi
  local cache="$ROOT/build/web/CMakeCache.txt"
  if [ ! -f "$ROOT/build/web/build.ninja" ] || ! grep -qxF "PARCEL_WEB_DEPS:PATH=$deps" "$cache"; then
    step "configure web" cmake --preset web -S "$ROOT" "-DPARCEL_WEB_DEPS=$deps"
  fi
  step "build web" cmake --build "$ROOT/build/web" --target web_site
}

web_tools() {
  # The server and the browser test's npm packages, from the lock file.
  if [ ! -d "$ROOT/tools/web/node_modules" ] ||
     [ "$ROOT/tools/web/package-lock.json" -nt "$ROOT/tools/web/node_modules/.package-lock.json" ]; then
    step "npm ci" npm ci --prefix "$ROOT/tools/web" --no-audit --no-fund
  fi
}

run_web_tests() {
  install_packages chromium
  web_tools
  step "web server tests" node --test "$ROOT/tools/web/serve.test.mjs"
  step "browser test" node "$ROOT/tools/web/browser_test.mjs" --site "$ROOT/build/web/site" \
    --out "$ROOT/build/web/browser-test"
}
