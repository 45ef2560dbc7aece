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
  libboost-graph-dev
  libimgui-dev
)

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
