#!/bin/sh
# Compares the pictures and font lists of two style_shots folders to the
# pixel: prints each view that differs (pixels that differ, and the widgets
# whose font or size differ) and the count of equal views.
# Usage: bench/compare_shots.sh OLD_FOLDER NEW_FOLDER
set -u
old=$1 new=$2
same=0 differ=0
for picture in "$old"/*.png; do
    name=$(basename "$picture" .png)
    if [ ! -f "$new/$name.png" ]; then
        echo "$name: missing in $new"; differ=$((differ + 1)); continue
    fi
    pixels=$(compare -metric AE "$picture" "$new/$name.png" /dev/null 2>&1)
    if [ "$pixels" = "0" ] && cmp -s "$old/$name.fonts" "$new/$name.fonts"; then
        same=$((same + 1))
    else
        differ=$((differ + 1))
        echo "$name: $pixels pixels differ"
        diff "$old/$name.fonts" "$new/$name.fonts" | head -20
    fi
done
echo "$same views equal, $differ differ"
