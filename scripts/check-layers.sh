#!/usr/bin/env bash
# Fails on an #include that runs against the layer order of the README's layout section:
# engine, state, persistence, the game rooms (board, rules, input, match), menu, app, hosts.
# A folder includes its own layer and those below; tools read the game and nothing of
# the game reads tools; tests and benchmarks read anything.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case $1 in
    engine) echo 0 ;;
    state) echo 1 ;;
    persistence) echo 2 ;;
    board | rules | input | match) echo 3 ;;
    menu) echo 4 ;;
    app) echo 5 ;;
    host) echo 6 ;;
    tools) echo 7 ;;
    tests | bench) echo 8 ;;
    *) echo -1 ;;
  esac
}

# What a folder may include up to: tools see the game but no host.
ceiling() {
  case $1 in
    tools) echo 5 ;;
    tests | bench) echo 8 ;;
    *) rank "$1" ;;
  esac
}

status=0
while IFS=: read -r file line target; do
  from=${file%%/*}
  to=${target%%/*}
  [ "$to" = "$target" ] && continue # a file of the same folder
  r=$(rank "$to")
  [ "$r" -lt 0 ] && continue
  if [ "$r" -gt "$(ceiling "$from")" ]; then
    echo "$file:$line: includes $target, which lies above $from/ in the layer order" >&2
    status=1
  fi
done < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' '*.hpp' '*.cc' |
  xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' |
  sed -E 's/^([^:]+):([0-9]+):.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2:\3/')

[ "$status" -eq 0 ] && echo "layers: every include runs downwards"
exit "$status"
