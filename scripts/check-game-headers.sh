#!/usr/bin/env bash
# The game's direction, checked: a header of a game folder includes only platform/, the
# vocabulary in core/ (Enums, Constants, Keys, Products, Tags, Wiring, Singleton) and headers of its
# own folder. Calls across game folders belong in .cpp files, so one folder can be read with
# only the vocabulary and platform/ open.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(core player store customers money staff upgrades orders progression services scenes
         rush map)
vocabulary='core/(Enums|Constants|Keys|Products|Tags|Wiring|Singleton)\.h'
bad=0
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  for header in "$folder"/*.h; do
    [ -e "$header" ] || continue
    while IFS= read -r line; do
      included=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$line")
      case "$included" in
        platform/*) continue ;;
        # The vocabulary itself stays below the managers that share its folder.
        "$folder"/*) [[ "$included" == */*/* || "$header" =~ ^$vocabulary$ ]] || continue ;;
      esac
      [[ "$included" =~ ^$vocabulary$ ]] && continue
      echo "check-game-headers: $header includes $included (only platform/, the vocabulary and its own folder)" >&2
      bad=1
    done < <(grep -E '^#include "' "$header")
  done
done
[ "$bad" = 0 ] && echo "check-game-headers: every game header keeps to platform/, the vocabulary and its folder"
exit "$bad"
