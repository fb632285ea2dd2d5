# The private display's functions now live in display.sh, with those of game_on_screen.sh; this
# name stays for scripts that still source it.
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
