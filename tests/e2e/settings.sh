#!/usr/bin/env bash
# The pause menu and the options kept per player, as a player meets them: P
# shows the menu over the frozen frame, OPTIONS takes the sensitivity two
# steps up and the master volume three down, and settings.txt then holds
# exactly those two keys. The next start shows them on the options page, and
# a click on RESUME plays on. Bad lines in the file are named, one line each,
# and the file stays as it was.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/common.sh"
out="$2/settings"
rm -rf "$out"
mkdir -p "$out"
start_xvfb 1024x768x24
game="$out/runtime"
make_runtime "$1" "$game"
set_config "$game/config.txt" menu.show 1
set_config "$game/config.txt" settings.keep 1
set_config "$game/config.txt" gamelogicmanager.enemy.limit 0
export XDG_CONFIG_HOME="$out/config"
settings="$XDG_CONFIG_HOME/night-shooter/settings.txt"
name="$(window_name "$game/config.txt")"
# Where the window of 1024 x 768 shows the values of the first three options
# and the menu's panel, and where RESUME stands on the menu's first page.
values=180x90+560+229
panel=496x290+264+239
resume_x=512
resume_y=329

start_game "$game" "$out/first"
wait_for_window "$name"
wait_for_scene
screenshot "$out/00-play.png"
press p
shot_changed_from "$out/01-menu.png" "$out/00-play.png" 20000
press Down Return
shot_changed_from "$out/02-options.png" "$out/01-menu.png" 3000
press Right Right Down Down Left Left Left
for _ in $(seq 1 100); do
  grep -q "sound.volume = 0.7" "$settings" 2>/dev/null && break
  sleep 0.2
done
shot_changed_from "$out/03-changed.png" "$out/02-options.png" 200
press Escape
wait_for_pixel "$out/04-game-over.png" 5 5 5 7 20
press Escape
wait_for_exit 120
[ "$EXIT_STATUS" = "0" ] || fail "the first game ended with status $EXIT_STATUS: $(cat "$out/first.stderr")"
printf 'inputmanager.sensitivity = 0.006\nsound.volume = 0.7\n' >"$out/expected.txt"
cmp -s "$settings" "$out/expected.txt" || fail "settings.txt holds: $(cat "$settings")"
! grep -q "SETTINGS" "$out/first.stderr" || fail "a clean start said: $(cat "$out/first.stderr")"

# The next start reads them back: the options page shows what the first left.
start_game "$game" "$out/second"
wait_for_window "$name"
wait_for_scene
screenshot "$out/05-play.png"
press p
shot_changed_from "$out/06-menu.png" "$out/05-play.png" 20000
press Down Return Down Down
sleep 2
screenshot "$out/07-options.png"
crop() { convert "$1" -crop "$values" +repage "$2"; }
crop "$out/03-changed.png" "$out/03-values.png"
crop "$out/02-options.png" "$out/02-values.png"
crop "$out/07-options.png" "$out/07-values.png"
kept="$(difference "$out/03-values.png" "$out/07-values.png")"
shipped="$(difference "$out/02-values.png" "$out/07-values.png")"
awk -v k="$kept" -v s="$shipped" 'BEGIN { exit !(k < 100 && s > 300) }' ||
  fail "the options page does not show the kept values ($kept pixels from the first game's, $shipped from the shipped)"

# Back to the first page, and a click on RESUME: the menu goes and play goes on.
press BackSpace
sleep 1
xdotool mousemove "$resume_x" "$resume_y" click 1
for _ in $(seq 1 100); do
  screenshot "$out/08-resumed.png"
  [ "$(bright_pixels "$out/08-resumed.png" "$panel")" -lt 300 ] && break
  sleep 0.3
done
[ "$(bright_pixels "$out/08-resumed.png" "$panel")" -lt 300 ] || fail "a click on RESUME did not take the menu away"
hold_until_changed w "$out/08-resumed.png" 5000 60 "$out/09-walked.png"
press Escape
wait_for_pixel "$out/10-game-over.png" 5 5 5 7 20
press Escape
wait_for_exit 120
[ "$EXIT_STATUS" = "0" ] || fail "the second game ended with status $EXIT_STATUS: $(cat "$out/second.stderr")"

# Bad lines: each named once, the good ones still read, the file untouched.
printf 'no.such.key = 3\nsound.mix.effects = loud\n' >>"$settings"
cp "$settings" "$out/with-bad-lines.txt"
start_and_quit "$game" "$out/third"
[ "$EXIT_STATUS" = "0" ] || fail "the third game ended with status $EXIT_STATUS: $(cat "$out/third.stderr")"
grep -qxF "SETTINGS: $settings, line 3: config.txt has no key 'no.such.key'; the line is ignored." "$out/third.stderr" ||
  fail "no line for the unknown key: $(cat "$out/third.stderr")"
grep -qxF "SETTINGS: $settings, line 4: 'loud' is not a value for sound.mix.effects; the line is ignored." \
  "$out/third.stderr" || fail "no line for the bad value: $(cat "$out/third.stderr")"
[ "$(grep -c SETTINGS "$out/third.stderr")" = "2" ] || fail "more lines than two: $(cat "$out/third.stderr")"
cmp -s "$settings" "$out/with-bad-lines.txt" || fail "settings.txt changed: $(cat "$settings")"
echo "ok: the menu, two options kept and read back, RESUME by a click, bad lines named"
