#!/usr/bin/env bash
# The sample regression: copies the built sample cases into a temporary
# folder and runs scripts/regression over it, with the watchdog's limit low:
# once the save and reload cycle, once the computation's DOM trees and
# once the printed forms against the references of tests/regression/Referenz. Fails when either run fails.
set -euo pipefail
root="$1" program="$2" install="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/r"
cp "$install"/resources/konfigurator_*.conf2017 "$install"/muster.eur2017 "$work/r/"
FENU_PROGRAM="$program" "$root/scripts/regression" "$work/r" --out "$work/out" --max-minutes 2
cp -r "$root/tests/regression/Referenz" "$work/r/"
FENU_PROGRAM="$program" "$root/scripts/regression" "$work/r" --out "$work/calculation" --max-minutes 2 \
  -testsubmode=Calculation.Compare.Details
FENU_PROGRAM="$program" "$root/scripts/regression" "$work/r" --out "$work/forms" --max-minutes 2 \
  -testsubmode=FormularCompare
