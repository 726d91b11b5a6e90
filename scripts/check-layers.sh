#!/usr/bin/env bash
# Fails when an include runs against the layering (README, Layout): a back-end header
# outside the module that wraps it, a game or app header under src/platform, a platform
# module reaching a module above it, or a module's internal header outside that module.
# Usage: scripts/check-layers.sh [ROOT]   (default: the repository this script is in)
set -euo pipefail
cd "${1:-"$(dirname "$0")/.."}"

# Top-level folders of src/ other than platform: the game's subsystems and the app.
upper=$(find src -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | tr '\n' ' ')

dirs=()
for d in src tests bench; do [[ -d $d ]] && dirs+=("$d"); done

{ grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${dirs[@]}" \
    --include='*.h' --include='*.hpp' --include='*.cpp' || true; } |
  awk -v upper="$upper" '
BEGIN {
  # module -> the modules it may include besides itself
  allowed["math"] = ""
  allowed["core"] = "math"
  allowed["physics"] = "core math"
  allowed["nav"] = "core math physics"
  allowed["anim"] = "core math"
  allowed["audio"] = "core math"
  allowed["input"] = "core math"
  allowed["storage"] = "core math"
  allowed["analytics"] = "core math"
  allowed["render"] = "core math input"
  allowed["xr"] = "core math render"
  allowed["joystick"] = "core math input render"
  allowed["headset"] = "core math input render"
  allowed["ads"] = "core math storage render"
  # back-end header (regex on the included name) -> the folders that may include it;
  # bench/ compares the wrappers against the raw physics and navigation libraries, and so
  # do the tests of the module that wraps them (tests/nav for the navigation one).
  backend["^(bullet/|bt[A-Z].*\\.h$|LinearMath/|BulletCollision/|BulletDynamics/)"] = "physics bench"
  backend["^(recastnavigation/|Recast.*\\.h$|Detour.*\\.h$)"] = "nav bench tests/nav"
  backend["^(SDL2/|SDL\\.h$|SDL_.*\\.h$)"] = "input render"
  backend["^(epoxy/|GL/|GLES[0-9]*/)"] = "render"
  backend["^(AL/|al\\.h$|alc\\.h$|alext\\.h$)"] = "audio"
  backend["^(sqlite3.*\\.h$|sodium\\.h$|sodium/)"] = "storage"
  n = split(upper, u, " ")
  for (i = 1; i <= n; i++) isUpper[u[i]] = 1
}
function has(list, word) { return index(" " list " ", " " word " ") > 0 }
function fail(msg) { print where ": " msg; failures++ }
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  name = substr(rest, length(line) + 2)
  sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", name); sub(/[>"].*/, "", name)
  where = file ":" line
  split(file, part, "/")
  mod = ""
  if (file ~ /^src\/platform\//) mod = part[3]
  else if (file ~ /^bench\//) mod = "bench"
  testmod = (file ~ /^tests\//) ? part[2] : ""

  for (re in backend) if (name ~ re) {
    if (!has(backend[re], mod) && !(testmod != "" && has(backend[re], "tests/" testmod))) {
      split(backend[re], owner, " ")
      fail("<" name "> is a back end of platform/" owner[1] "; include that module'"'"'s headers")
    }
    next
  }
  if (name ~ /^platform\/[^\/]+\/internal\//) {
    split(name, t, "/")
    if (mod != t[2] && mod != "bench" && testmod != t[2])
      fail("\"" name "\" is internal to platform/" t[2])
    next
  }
  split(name, t, "/")
  if (mod != "" && mod != "bench") {
    if (t[1] in isUpper) { fail("\"" name "\" is game or app code; platform/ knows nothing of it"); next }
    if (t[1] != "platform" || t[2] == mod) next
    if (!(mod in allowed)) fail("platform/" mod " is not in the table of allowed directions")
    else if (!has(allowed[mod], t[2]))
      fail("platform/" mod " may not include platform/" t[2] " (allowed: " \
           (allowed[mod] == "" ? "none" : allowed[mod]) ")")
  } else if (file ~ /^src\// && file !~ /^src\/app\// && t[1] == "app") {
    fail("\"" name "\" is the app'"'"'s; the game sits below it")
  }
}
END {
  if (failures) { print "layering: " failures " include(s) against the allowed directions"; exit 1 }
  print "layering: ok"
}'
