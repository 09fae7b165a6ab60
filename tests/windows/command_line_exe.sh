#!/usr/bin/env bash
# The Windows programs as a script and a player at a prompt start them, under
# Wine: arguments in any alphabet from the wide command line on a code page 1252
# system, a copied folder path with its closing backslash, no box that would
# block a scheduled run, exit codes through the console companion, a failed
# write to standard output, and no library taken from beside the program.
# Usage: command_line_exe.sh TORAVELL_EXE TORAVELL_COM PLANTED_DLL WINEPREFIX
set -u
exe=$(realpath "$1") com=$(realpath "$2") planted=$(realpath "$3")
WINEPREFIX=$(realpath -m "$4")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hands non-ASCII arguments over intact only under a UTF-8 locale.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { [ "$2" = "$3" ] || fail "$1: expected [$3], got [$2] (stderr: ${err:-})"; }

mkdir -p "$work/app" "$work/Łukasz/Документы/Cache" "$work/Łukasz/Карты" "$work/Downloads"
cp "$exe" "$com" "$work/app/"
cp "$planted" "$work/app/shcore.dll"
cache="$work/Łukasz/Документы/Cache"
printf '[Cache]\r\nk1=DM-日本\r\nk2=CTF-Łódź\r\n' >"$cache/Cache.ini"
printf 'nihon' >"$cache/k1.uxx"
printf 'lodz' >"$cache/k2.uxx"
winCache=$(winepath -w "$cache" 2>/dev/null)
printf '%s\r\n' "$(winepath -w "$work/Łukasz/Карты" 2>/dev/null)" >"$cache/quillane.zq"
cd "$work/Downloads"
wineserver -p30 </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1

run() {  # program, arguments...: sets out, err, code
  out=$(timeout 60 wine "$@" 2>"$work/err"; echo "rc=$?")
  code=${out##*rc=}
  out=${out%rc=*}
  err=$(cat "$work/err")
}

# A Cyrillic folder and a Japanese name, through both programs; the same
# UTF-8 bytes in a pipe.
for program in "$work/app/toravell.exe" "$work/app/toravell.com"; do
  run "$program" --cache "$winCache" --list
  expect "list through ${program##*/}" "$code" 0
  expect "listed names through ${program##*/}" "$out" $'DM-日本\r\nCTF-Łódź\r\n'
done
# A copied folder path ends in a backslash, which keeps the closing quote: the
# command runs anyway, and never waits in a box.
run "$work/app/toravell.com" --cache "$winCache\\\" --install DM-日本"
expect "copied path with a closing backslash" "$code" 0
[ -f "$work/Łukasz/Карты/DM-日本.ut3" ] || fail "DM-日本.ut3 was not installed: $out $err"
run "$work/app/toravell.exe" --cache "$winCache\\missing\\\" --install-all"
expect "a missing folder in a script's line" "$code" 2
case "$err" in *"does not exist, so it cannot be the Cache folder."*) ;; *) fail "no reason on stderr: [$err]" ;; esac
# The companion passes every exit code on.
run "$work/app/toravell.com" --bogus
expect "wrong command line through the companion" "$code" 2
run "$work/app/toravell.com" --cache "$winCache" --install DM-Nowhere
expect "failed install through the companion" "$code" 1
# A folder named in a script that is no Cache folder (the game's folder above
# it): a failure, never "nothing to do".
run "$work/app/toravell.com" --cache "$(winepath -w "$work/Łukasz/Документы" 2>/dev/null)" --install-all --empty
expect "a folder that is no Cache folder" "$code" 2
case "$err" in *"is not the game's Cache folder"*) ;; *) fail "no reason on stderr: [$err]" ;; esac

# A reader that goes away (`toravell --list | more`, quit early): exit 1, no word.
long="$work/Long/Cache"
mkdir -p "$long"
awk 'BEGIN { printf "[Cache]\r\n"; for (i = 0; i < 50000; i++) printf "k%d=DM-Map%d\r\n", i, i }' >"$long/Cache.ini"
timeout 60 wine "$work/app/toravell.com" --cache "$(winepath -w "$long" 2>/dev/null)" --list 2>"$work/err" | head -c 1 >/dev/null
expect "a closed pipe" "${PIPESTATUS[0]}" 1
expect "a closed pipe's words" "$(cat "$work/err")" ""

# Ctrl+C at a prompt (Wine turns SIGINT into it): the maps done so far are
# reported, nothing is emptied, no temporary file stays, and the exit code is 1.
big="$work/Big/Cache" bigMaps="$work/Big/Maps"
mkdir -p "$big" "$bigMaps"
printf '[Cache]\r\n' >"$big/Cache.ini"
for ((i = 0; i < 3000; i++)); do
  head -c 16384 /dev/zero >"$big/k$i.uxx"
  printf 'k%d=DM-Map%d\r\n' "$i" "$i" >>"$big/Cache.ini"
done
printf '%s\r\n' "$(winepath -w "$bigMaps" 2>/dev/null)" >"$big/quillane.zq"
setsid bash -c "exec wine '$work/app/toravell.com' --cache '$(winepath -w "$big" 2>/dev/null)' --install-all --empty" \
  >"$work/out" 2>"$work/err" &
runner=$!
for ((i = 0; i < 600; i++)); do
  [ "$(ls "$bigMaps" | wc -l)" -gt 20 ] && break
  sleep 0.05
done
kill -INT -- -"$runner" 2>/dev/null
wait "$runner"
code=$?
done_maps=$(ls "$bigMaps" | grep -c '^DM-Map')
err=$(cat "$work/err")
expect "interrupted install" "$code" 1
[ "$done_maps" -gt 0 ] && [ "$done_maps" -lt 3000 ] || fail "the interrupt did not stop the install between maps ($done_maps maps)"
expect "maps reported as installed" "$(grep -c '^Installed DM-Map' "$work/out")" "$done_maps"
expect "temporary files left" "$(ls "$bigMaps" | grep -c '^toravell-')" 0
[ -f "$big/Cache.ini" ] && [ -f "$big/k0.uxx" ] && [ -f "$big/k2999.uxx" ] || fail "the Cache folder was emptied after an interrupt"
case "$err" in *"Stopped by an interrupt"*) ;; *) fail "no word of the interrupt: [$err]" ;; esac

# A full disk: the results never arrived.
timeout 60 wine "$work/app/toravell.com" --cache "$winCache" --list >/dev/full 2>/dev/null
expect "output to a full disk" "$?" 1

# Started outside a Cache folder, the program loads the shell to find Documents:
# the shcore.dll beside it must not be the one loaded.
for program in toravell.exe toravell.com; do
  WINEDEBUG=+loaddll timeout 60 wine "$work/app/$program" --list >/dev/null 2>"$work/trace"
  grep -qi 'system32\\\\shell32.dll' "$work/trace" || fail "$program did not load the shell: the test proves nothing"
  if grep -i 'app\\\\shcore.dll' "$work/trace"; then fail "$program loaded the planted shcore.dll"; fi
done

# What the loader looks for before our first instruction: only libraries it
# takes from the system itself (known DLLs; Common Controls through the
# manifest), never a name it would first look for beside the program.
for program in "$exe" "$com"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  for dll in $imports; do
    case "$dll" in KERNEL32.DLL|USER32.DLL|GDI32.DLL|MSVCRT.DLL|COMCTL32.DLL) ;;
      *) fail "$(basename "$program") imports $dll, which a planted copy beside it could replace" ;;
    esac
  done
done

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
