# The window's start next to a bare Qt Widgets window (window_startup.py), in a private X session
# as on a user's machine, on the ten-year generated base ending today.
# usage: window_startup.sh ZARO-GUI ZARO-FLOOR-WINDOW ZARO-GENBASE DATA-DIR OUT.md [ROUNDS [EARLIER-ZARO-GUI]]
set -euo pipefail
gui=$1 floor=$2 genbase=$3 data=$4 out=$5 rounds=${6:-15} before=${7:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/xsession.sh"
start_x_session
mkdir -p "$data"
base="$data/window-$(date +%F).zaro"
[ -e "$base" ] || "$genbase" "$base" >&2
python3 "$here/window_startup.py" --gui "$gui" --floor "$floor" --base "$base" --rounds "$rounds" --out "$out" ${before:+--before "$before"}
