#!/usr/bin/env bash
# Builds the C libraries the browser build links, as static wasm archives made with Debian's
# emscripten from Debian's own source packages: zlib, libpng, freetype, SDL2, SDL2_ttf, SDL2_image
# (PNG only) and SDL2_mixer (WAV and OGG through stb_vorbis).
#
#   scripts/web/deps.sh    -> last stdout line: the prefix holding include/ and lib/
#
# They never change between two game builds, so they live in a cache folder outside the work tree
# (PARCEL_WEB_CACHE, default ~/.cache/parcel-city/web), one folder per set of versions. A complete
# folder carries a stamp and is answered at once. A build goes to a temporary folder beside it and
# is renamed into place only when everything is in, so an interrupted build never looks finished.
#
# Source <prefix>/env.sh before running emcc (its JS tools need NODE_PATH), compile with
# -I<prefix>/include/SDL2 -I<prefix>/include, and link the archives by path, helpers first:
#   lib/libSDL2_mixer.a lib/libSDL2_image.a lib/libSDL2_ttf.a lib/libSDL2.a lib/libfreetype.a
#   lib/libpng16.a lib/libz.a
# (never -lSDL2_mixer and the like: emcc would try to fetch its own port and fail offline).
# No EM_CACHE is needed: Debian's emscripten cache is frozen, but it already holds every system
# library these builds and the game's link use.
# Quiet when all is well (logs in <cache>/logs); a failed step names itself and shows its log's end.
set -euo pipefail
# step NAME COMMAND...: the project's quiet runner (its log is shown only on failure), here with
# the logs kept in the cache beside what they built.
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

# Bump whenever the recipe below changes what lands in the prefix: it names a new cache folder.
RECIPE=1

# Upstream versions this recipe is written and tried for (Debian 12). The Debian revision is the
# one the main suite serves for that upstream version when a build runs; versions.txt in the
# prefix records it.
BUILD_ORDER=(zlib png freetype sdl2 sdl2_ttf sdl2_image sdl2_mixer)
declare -A SOURCE_PACKAGE=(
  [zlib]=zlib [png]=libpng1.6 [freetype]=freetype [sdl2]=libsdl2
  [sdl2_ttf]=libsdl2-ttf [sdl2_image]=libsdl2-image [sdl2_mixer]=libsdl2-mixer
)
declare -A UPSTREAM_VERSION=(
  [zlib]=1.2.13 [png]=1.6.39 [freetype]=2.12.1 [sdl2]=2.26.5
  [sdl2_ttf]=2.20.1 [sdl2_image]=2.6.3 [sdl2_mixer]=2.6.2
)
# Short names for the cache folder's name.
declare -A KEY_TAG=(
  [zlib]=z [png]=png [freetype]=ft [sdl2]=sdl [sdl2_ttf]=ttf [sdl2_image]=img [sdl2_mixer]=mix
)

# Debian's node modules (acorn and friends) for emcc's JS optimizer: the machines' own node does
# not look in /usr/share/nodejs.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

fail() { echo "FAILED: scripts/web/deps.sh: $*" >&2; exit 1; }

emscripten_version() {
  # Read from emscripten's own version file: asking emcc takes half a second, and the cached
  # answer should take none.
  local emcc root file
  emcc="$(command -v emcc)" || fail "emcc not found: install the Debian package emscripten"
  root="$(dirname "$(readlink -f "$emcc")")"
  file="$root/emscripten-version.txt"
  if [ -r "$file" ]; then
    tr -d '"[:space:]' <"$file"
  else
    emcc --version | sed -n '1s/.*) \([0-9][0-9.]*\).*/\1/p'
  fi
}

CACHE_ROOT="${PARCEL_WEB_CACHE:-$HOME/.cache/parcel-city/web}"
# The prefix is handed to other builds, which may run elsewhere: always an absolute path.
case "$CACHE_ROOT" in /*) ;; *) CACHE_ROOT="$PWD/$CACHE_ROOT" ;; esac
EM_VERSION="$(emscripten_version)"
[ -n "$EM_VERSION" ] || fail "could not tell emscripten's version"
KEY="em$EM_VERSION"
for lib in "${BUILD_ORDER[@]}"; do KEY+="-${KEY_TAG[$lib]}${UPSTREAM_VERSION[$lib]}"; done
KEY+="-r$RECIPE"
PREFIX="$CACHE_ROOT/deps-$KEY"
STAMP=".complete"

if [ -f "$PREFIX/$STAMP" ]; then
  echo "$PREFIX"
  exit 0
fi

# --- Everything below only runs when the cache folder is missing. ---

for tool in emcmake emcc emar cmake ninja apt-get apt-cache dpkg flock; do
  command -v "$tool" >/dev/null || fail "$tool not found"
done
command -v dpkg-source >/dev/null ||
  fail "dpkg-source not found: install the Debian package dpkg-dev (it unpacks the sources)"

JOBS="$(nproc)"
LOG_DIR="$CACHE_ROOT/logs"
mkdir -p "$LOG_DIR"

# One build at a time per cache folder (two checkouts, or CI beside a developer): the second waits
# and then finds the first one's result.
exec 9>"$CACHE_ROOT/.lock"
if ! flock -n 9; then
  echo "scripts/web/deps.sh: waiting for another build of the web libraries in $CACHE_ROOT" >&2
  flock 9
fi
if [ -f "$PREFIX/$STAMP" ]; then
  echo "$PREFIX"
  exit 0
fi


# With the lock held, any temporary folder left is from a build that was killed outright.
rm -rf "$CACHE_ROOT"/.deps-*.tmp-*

WORK="$CACHE_ROOT/.deps-$KEY.tmp-$$"
LANES=()
tree_of() {
  # tree_of PID: the process and everything it started (cmake, ninja, emcc), parents first.
  local child
  echo "$1"
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do tree_of "$child"; done
}
cleanup() {
  local pid
  # A failed lane leaves the others running: stop them before their folder goes.
  for pid in "${LANES[@]}"; do
    # shellcheck disable=SC2046 # one pid per word
    kill $(tree_of "$pid") 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# Ctrl-C or a kill still goes through the cleanup above.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
mkdir -p "$WORK"/{src,build,stage}
# Installs go through DESTDIR so that the CMake and pkg-config files name the final folder;
# the libraries built later find the earlier ones here, in the staging copy.
DEST="$WORK/stage$PREFIX"
mkdir -p "$DEST/include" "$DEST/lib"

# --- Sources: Debian's own source packages, through a private apt setup ---
# The machine lists no deb-src lines and its apt setup is not ours to change, so apt gets a
# private list, state and cache under the cache folder. The same list sources the system uses,
# as deb-src, minus the security suite: it serves no sources here (its versions answer 404), so
# only the main suite's versions can be fetched and pinned.
APT_DIR="$CACHE_ROOT/apt"
mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
APT_OPTS=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d"
  -o "Dir::State::Lists=$APT_DIR/lists"
  -o "Dir::Cache=$APT_DIR/cache"
  # As root apt hands downloads to the _apt user, who cannot write to a private folder (a
  # warning each time); as a normal user this is not used.
  -o "APT::Sandbox::User=root"
)

write_source_list() {
  local out="$APT_DIR/sources.list.d/parcel-city-src.sources"
  local system=/etc/apt/sources.list.d/debian.sources
  rm -f "$APT_DIR"/sources.list.d/*
  if [ -r "$system" ]; then
    # One stanza per paragraph: the same URIs and suites as deb-src, without the *-security suites.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        n = split($0, line, "\n"); out = ""; suites = 1
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^Types:/) line[i] = "Types: deb-src"
          if (line[i] ~ /^Suites:/) {
            m = split(substr(line[i], 8), word, /[ \t]+/); kept = ""
            for (j = 1; j <= m; j++)
              if (word[j] != "" && word[j] !~ /-security$/) kept = kept " " word[j]
            if (kept == "") suites = 0
            line[i] = "Suites:" kept
          }
          out = out line[i] "\n"
        }
        if (suites) print out
      }' "$system" >"$out" || return 1
  elif [ -r /etc/apt/sources.list ]; then
    # Older installations list one-line entries instead.
    out="${out%.sources}.list"
    sed -nE '/-security[[:space:]]/d; s/^deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list \
      >"$out" || return 1
  fi
  [ -s "$out" ] || { echo "no Debian package sources found in /etc/apt" >&2; return 1; }
  cat "$out"
}
step "apt sources" write_source_list
step "apt update" apt-get "${APT_OPTS[@]}" -q update

declare -A DEBIAN_VERSION=()
pick_version() {
  # pick_version LIB: the newest Debian version of the source package whose upstream part is the
  # one this recipe expects (epoch, Debian revision and +dfsg repack suffix aside).
  local lib="$1" pkg="${SOURCE_PACKAGE[$1]}" want="${UPSTREAM_VERSION[$1]}" best="" v up
  while read -r v; do
    up="${v#*:}"; up="${up%-*}"; up="$(sed -E 's/[.+~]dfsg.*$//' <<<"$up")"
    [ "$up" = "$want" ] || continue
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best="$v"; fi
  done < <(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" | sed -n 's/^Version: //p')
  if [ -z "$best" ]; then
    echo "$pkg $want is not offered; offered: $(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" |
      sed -n 's/^Version: //p' | sort -u | tr '\n' ' ')" >&2
    return 1
  fi
  DEBIAN_VERSION[$lib]="$best"
}
for lib in "${BUILD_ORDER[@]}"; do
  # Not through step: the answer has to reach this shell.
  pick_version "$lib" 2>"$LOG_DIR/apt-versions.log" ||
    { echo "FAILED: scripts/web/deps.sh: version of ${SOURCE_PACKAGE[$lib]}" >&2
      cat "$LOG_DIR/apt-versions.log" >&2; exit 1; }
done

# Downloads are kept between recipes: apt skips files already there with the right checksums.
SOURCES="$CACHE_ROOT/sources"
mkdir -p "$SOURCES"
pins=()
for lib in "${BUILD_ORDER[@]}"; do pins+=("${SOURCE_PACKAGE[$lib]}=${DEBIAN_VERSION[$lib]}"); done
apt_source() (
  # --download-only: the downloads stay put for the next recipe, and each build unpacks a fresh
  # tree of its own into its temporary folder.
  cd "$SOURCES" && apt-get "${APT_OPTS[@]}" -q source --download-only "$@"
)
step "apt source" apt_source "${pins[@]}"

for lib in "${BUILD_ORDER[@]}"; do
  # Debian's patches (security fixes among them) are applied by the unpacking; apt has already
  # checked the files against the signed archive index, so dpkg-source's missing keyring only warns.
  dsc="$SOURCES/${SOURCE_PACKAGE[$lib]}_${DEBIAN_VERSION[$lib]#*:}.dsc"
  step "unpack $lib" dpkg-source --no-copy -x "$dsc" "$WORK/src/$lib"
done

# --- Builds ---
# -O2: decoding, mixing and glyph rendering run every frame on a phone; emcc's link step does the
# size work on the whole program anyway. No PIC: everything is linked statically into one module.
CFLAGS_RELEASE="-O2 -DNDEBUG"
CFLAGS_ZLIB=(-O2 -DNDEBUG)
CMAKE_COMMON=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_C_FLAGS_RELEASE=$CFLAGS_RELEASE"
  "-DCMAKE_INSTALL_PREFIX=$PREFIX"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)
# Emscripten's sysroot carries a stub SDL2 config that means "use the SDL2 port" (a download):
# every dependency below is named by path so that nothing is found there by accident.
ZLIB_AT=("-DZLIB_INCLUDE_DIR=$DEST/include" "-DZLIB_LIBRARY=$DEST/lib/libz.a")
SDL2_AT=("-DSDL2_DIR=$DEST/lib/cmake/SDL2")

cmake_build() {
  # cmake_build LIB CMAKE_ARGS...: configure, build and install into the staging prefix.
  local lib="$1"; shift
  local build="$WORK/build/$lib"
  step "configure $lib" emcmake cmake -S "$WORK/src/$lib" -B "$build" "${CMAKE_COMMON[@]}" "$@"
  step "build $lib" cmake --build "$build" -j "$JOBS"
  step "install $lib" env DESTDIR="$WORK/stage" cmake --install "$build"
}

ZLIB_FILES=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
            inftrees trees uncompr zutil)
build_zlib() {
  # zlib's CMakeLists wants win32/zlib1.rc, which Debian's repacked tarball lacks; its sources are
  # few and plain, so they are compiled directly. zconf.h gets what ./configure would write for a
  # system with unistd.h and stdarg.h, so that z_off_t is the same type for zlib and its users.
  local src="$WORK/src/zlib" obj="$WORK/build/zlib"
  mkdir -p "$obj" || return 1
  sed -i -e 's/^#ifdef HAVE_UNISTD_H\(.*\) may be/#if 1\1 was/' \
         -e 's/^#ifdef HAVE_STDARG_H\(.*\) may be/#if 1\1 was/' "$src/zconf.h" || return 1
  grep -q '^#if 1 .* was set to #if 1 by ./configure' "$src/zconf.h" ||
    { echo "zconf.h: the configure markers were not found" >&2; return 1; }
  # (Called through step, so errexit is off here: every command checks its own result.)
  printf '%s\n' "${ZLIB_FILES[@]}" |
    xargs -P "$JOBS" -I{} emcc "${CFLAGS_ZLIB[@]}" -c "$src/{}.c" -o "$obj/{}.o" || return 1
  local objects=("${ZLIB_FILES[@]/#/$obj/}")
  rm -f "$DEST/lib/libz.a"
  emar rcs "$DEST/lib/libz.a" "${objects[@]/%/.o}" || return 1
  cp "$src/zlib.h" "$src/zconf.h" "$DEST/include/"
}
build_zlib_png_freetype() {
  step "build zlib" build_zlib

  # libpng: the wasm target has no SSE/NEON code paths for it.
  cmake_build png "${ZLIB_AT[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -Dld-version-script=OFF

  # freetype against the zlib above: its own gzip copy would clash with libz at the game's link
  # (duplicate inflateInit_). No harfbuzz, brotli, bzip2 or PNG glyphs: plain TrueType outlines.
  cmake_build freetype "${ZLIB_AT[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2() {
  # For the browser: no threads (the game uses none, and pthreads would need cross-origin
  # isolation headers), static only, no SDL2main, test library, HID devices or ccache lookups.
  cmake_build sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF \
    -DSDL_HIDAPI=OFF
}

build_sdl2_ttf() {
  cmake_build sdl2_ttf "${SDL2_AT[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF \
    "-DFREETYPE_INCLUDE_DIR_ft2build=$DEST/include/freetype2" \
    "-DFREETYPE_INCLUDE_DIR_freetype2=$DEST/include/freetype2" \
    "-DFREETYPE_LIBRARY=$DEST/lib/libfreetype.a"
}

build_sdl2_image() {
  # PNG through libpng (the game's art has to load exactly as on the desktop) and PNG saving for
  # screenshots. Every other format is off: IMG_Load's format table would otherwise pull all
  # their decoders into the wasm.
  local formats=() fmt
  for fmt in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    formats+=("-DSDL2IMAGE_$fmt=OFF")
  done
  cmake_build sdl2_image "${SDL2_AT[@]}" "${ZLIB_AT[@]}" -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_PNG_SAVE=ON "${formats[@]}" \
    "-DPNG_PNG_INCLUDE_DIR=$DEST/include" "-DPNG_LIBRARY=$DEST/lib/libpng16.a"
}

build_sdl2_mixer() {
  # WAV, and OGG through the stb_vorbis copy in its source; no other decoder, no external player.
  cmake_build sdl2_mixer "${SDL2_AT[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF
}

# SDL2's configure runs some two hundred checks, each a compile and a link through emcc (about
# four minutes, on one core whatever the machine): the zlib, libpng and freetype chain builds
# beside it, then the three SDL2 helpers together.
run_lanes() {
  # run_lanes FUNCTION...: runs them side by side; the first failure stops the others.
  local fn pid status lane left
  LANES=()
  for fn in "$@"; do "$fn" & LANES+=("$!"); done
  while [ "${#LANES[@]}" -gt 0 ]; do
    if wait -n -p pid; then status=0; else status=$?; fi
    left=()
    for lane in "${LANES[@]}"; do
      if [ "$lane" != "$pid" ]; then left+=("$lane")
      # The lane has shown its failure; the exit trap stops the others.
      elif [ "$status" -ne 0 ]; then exit 1
      fi
    done
    LANES=("${left[@]}")
  done
}
run_lanes build_sdl2 build_zlib_png_freetype
run_lanes build_sdl2_ttf build_sdl2_image build_sdl2_mixer

relocate() {
  # CMake export files of libpng and freetype name libz.a where it was staged: after the move it
  # lives in the final folder.
  local f text
  while IFS= read -r f; do
    text="$(<"$f")" || return 1
    printf '%s\n' "${text//"$DEST"/"$PREFIX"}" >"$f" || return 1
  done < <(grep -rlIF "$DEST" "$DEST")
}
step "relocate" relocate

# --- Check, stamp, move into place ---
check_prefix() {
  local f
  for f in SDL2/SDL.h SDL2/SDL_ttf.h SDL2/SDL_image.h SDL2/SDL_mixer.h freetype2/ft2build.h \
           png.h zlib.h zconf.h; do
    [ -f "$DEST/include/$f" ] || { echo "missing include/$f" >&2; return 1; }
  done
  for f in libSDL2.a libSDL2_ttf.a libSDL2_image.a libSDL2_mixer.a libfreetype.a libpng16.a \
           libz.a; do
    [ -s "$DEST/lib/$f" ] || { echo "missing lib/$f" >&2; return 1; }
  done
  # The staging path must not leak into the CMake, pkg-config and sdl2-config files.
  if grep -rlIF "$WORK" "$DEST" >&2; then
    echo "files above name the staging folder" >&2
    return 1
  fi
}
step "check prefix" check_prefix

{
  echo "# Sourced by the browser build before it runs emcc."
  echo "# emcc's JS optimizer needs Debian's node modules; the machines' node does not look there."
  echo "# (No EM_CACHE: Debian's frozen emscripten cache already has every system library needed.)"
  # shellcheck disable=SC2016 # expanded when sourced, not now
  echo 'export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"'
} >"$DEST/env.sh"
{
  echo "emscripten $EM_VERSION"
  for lib in "${BUILD_ORDER[@]}"; do echo "${SOURCE_PACKAGE[$lib]} ${DEBIAN_VERSION[$lib]}"; done
  echo "recipe $RECIPE"
} >"$DEST/versions.txt"
date -u +%Y-%m-%dT%H:%M:%SZ >"$DEST/$STAMP"

# A folder without a stamp is not ours to trust (a copy, say): the new build replaces it.
rm -rf "$PREFIX"
mv -T "$DEST" "$PREFIX" || fail "could not move the finished build to $PREFIX"
echo "$PREFIX"
