#!/usr/bin/env bash
# serve-studio.sh <build folder> [program arguments]
# Starts the local stand-in server of a build already made and runs its QOV Studio against it.
# The stand-in stops when the program ends; a restart from the interface (through the
# restarter) counts as the same program, so the restarted one keeps the server and its login.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ $# -ge 1 ] || { echo "usage: serve-studio.sh <build folder> [program arguments]" >&2; exit 2; }
build="$1"
shift
program="$build/bin/QOV Studio"
restarter="$build/bin/restarter"
for tool in "$program" "$restarter" "$build/bin/standin"; do
  [ -x "$tool" ] || { echo "not built: $tool" >&2; exit 2; }
done

# A restart from the interface leaves this shell's child: the program starts the restarter
# detached and ends, and the restarter becomes the new program in its own process. Both
# inherit the environment, so a mark in it tells this run's programs from any other; what
# else the program starts (a browser) carries it too, but is neither of these executables.
QOV_SERVE_STUDIO_RUN="$$.$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
export QOV_SERVE_STUDIO_RUN
program_file="$(readlink -f "$program")"
restarter_file="$(readlink -f "$restarter")"
program_name="${program_file##*/}"
program_name="${program_name:0:15}" # as the kernel keeps it
# The process ids of this run's programs and restarters (a zombie has no executable left). It
# is polled while the program runs: the name is read without a command, so only the few
# processes of these names cost a readlink. The file may have been rebuilt since it started.
run_pids() {
  local proc name exe
  for proc in /proc/[0-9]*; do
    read -r name 2>/dev/null <"$proc/comm" || continue
    [ "$name" = "$program_name" ] || [ "$name" = restarter ] || continue
    exe="$(readlink "$proc/exe" 2>/dev/null)" || continue
    exe="${exe% (deleted)}"
    [ "$exe" = "$program_file" ] || [ "$exe" = "$restarter_file" ] || continue
    grep -qzxF "QOV_SERVE_STUDIO_RUN=$QOV_SERVE_STUDIO_RUN" "$proc/environ" 2>/dev/null \
      && echo "${proc#/proc/}"
  done
  return 0
}
# While the restarter turns into the program (exec), the process shows the program's name
# and file but no environment yet: the run has ended only when two looks a moment apart
# find none of its processes.
run_ended() {
  [ -z "$(run_pids)" ] || return 1
  sleep 0.2
  [ -z "$(run_pids)" ]
}

state="$(mktemp -d)"
standin_pid=""
mailbox_pids=""
cleanup() {
  # Stopped itself (Ctrl+C, kill) while a restarted program runs, which is not in this
  # shell's process group: that program goes with its server rather than run on without it.
  local pid
  for pid in $(run_pids); do kill "$pid" 2>/dev/null || true; done
  # shellcheck disable=SC2086
  [ -n "$mailbox_pids" ] && kill $mailbox_pids 2>/dev/null || true
  [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true
  rm -rf "$state"
}
trap cleanup EXIT

"$build/bin/standin" --port 0 --tls-port 0 --ca-out "$state/ca.pem" >"$state/standin.out" &
standin_pid=$!
for _ in $(seq 1 100); do
  grep -q '^STANDIN READY' "$state/standin.out" 2>/dev/null && break
  kill -0 "$standin_pid" 2>/dev/null || { echo "the stand-in server did not start" >&2; exit 1; }
  sleep 0.1
done
ready="$(grep -m1 '^STANDIN READY' "$state/standin.out")" || { echo "the stand-in server did not start" >&2; exit 1; }
# "STANDIN READY http=<port> https=<port> token=<hex> ca=<path>": ca runs to the end of the
# line, so read the other fields only from what comes before it.
fields=" ${ready#STANDIN READY }"
fields="${fields%% ca=*}"
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$fields"; }
http_port="$(field http)"
https_port="$(field https)"
# The control API (/__standin/*) answers only requests carrying this in X-Standin-Token.
QOV_STANDIN_TOKEN="$(field token)"
export QOV_STANDIN_TOKEN
echo "stand-in server: http://127.0.0.1:$http_port  https://127.0.0.1:$https_port"
echo "stand-in control API: send header \"X-Standin-Token: $QOV_STANDIN_TOKEN\""

# One request to the stand-in's control API; prints the reply body, fails on another status.
# Plain bash, no HTTP client needed.
control() {
  local verb="$1" path="$2" body="${3:-}" want="$4" reply
  exec 3<>"/dev/tcp/127.0.0.1/$http_port" || return 1
  printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Standin-Token: %s\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$verb" "$path" "$QOV_STANDIN_TOKEN" "${#body}" "$body" >&3
  reply="$(timeout 10 cat <&3)"
  exec 3<&-
  case "${reply%%$'\r'*}" in
    "HTTP/1.1 $want"*) printf '%s' "${reply#*$'\r\n\r\n'}" ;;
    *) return 1 ;;
  esac
}
# Nothing is handed to the program: with no login stored the login window shows. The demo
# account gets a complete profile, so signing in with it opens the studio at once.
demo="$(control GET /__standin/account/accounts '' 200)" \
  || { echo "the stand-in did not list its accounts" >&2; exit 1; }
demo_uid="$(jq -r '.demo.uid' <<<"$demo")"
demo_email="$(jq -r '.demo.email' <<<"$demo")"
demo_password="$(jq -r '.demo.password' <<<"$demo")"
control POST /__standin/user/profile \
  "$(jq -cn --argjson uid "$demo_uid" --arg email "$demo_email" \
    '{uid: $uid, region: "CN", email: $email}')" 200 >/dev/null \
  || { echo "the stand-in did not take the demo profile" >&2; exit 1; }
echo "demo account: e-mail $demo_email  password $demo_password"
echo "or sign in with any phone number: its SMS code shows here when sent"
# Texted codes as the stand-in sends them ("MAILBOX sms <phone> <code>").
mkfifo "$state/mailbox"
tail -n +1 -F "$state/standin.out" >"$state/mailbox" 2>/dev/null &
mailbox_pids="$!"
while read -r kind channel phone code _; do
  if [ "$kind" = MAILBOX ] && [ "$channel" = sms ]; then echo "SMS code for $phone: $code"; fi
done <"$state/mailbox" &
mailbox_pids="$mailbox_pids $!"

export QOV_SERVER_URL="https://127.0.0.1:$https_port"
export QOV_STANDIN_CA="$state/ca.pem"
export QOV_DOH_ENDPOINTS="https://127.0.0.1:$https_port/dns-query"
# Without a sound card the engine plays through its virtual device.
if [ ! -r /proc/asound/cards ] || grep -q -- '--- no soundcards ---' /proc/asound/cards; then
  echo "no sound card: using the virtual audio device"
  export QOV_AUDIO_DEVICE_TYPE=Virtual
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "no display: running offscreen"
  export QT_QPA_PLATFORM=offscreen
fi

# The stand-in keeps its accounts only while it runs: a login stored by the program is good
# for later starts against this same stand-in, so at a terminal the program may start again.
while :; do
  "$program" "$@" || true
  # The restarter polls for the old program's end; it has been running since before then.
  until run_ended; do sleep 0.5; done
  [ -t 0 ] || break
  read -r -p "QOV Studio ended. Start it again (signed in as before)? [Y/n] " again || break
  case "$again" in [nN]*) break ;; esac
done
