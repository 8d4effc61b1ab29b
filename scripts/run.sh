#!/usr/bin/env bash
# Installs what is missing, builds, starts the local stand-in server and runs QOV Studio
# against it. The stand-in stops when the program ends.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qov_install_packages
build="$QOV_ROOT/build/dev"
# Only what a run needs: the program with its engine library, restarter and piano preview
# samples, and the stand-in.
qov_timed_build "$build" RelWithDebInfo qovstudio QOVAudioSDK restarter qov_piano_samples standin

state="$(mktemp -d)"
standin_pid=""
cleanup() {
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

# Signs uid 1 in on the stand-in and hands its reply to the program in a one-shot file that
# only we can read; the program deletes it once read. Plain bash, no HTTP client needed.
sign_in() {
  local body='{"uid": 1}' reply
  exec 3<>"/dev/tcp/127.0.0.1/$http_port" || return 1
  printf 'POST /__standin/api/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Standin-Token: %s\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$QOV_STANDIN_TOKEN" "${#body}" "$body" >&3
  reply="$(timeout 10 cat <&3)"
  exec 3<&-
  case "${reply%%$'\r'*}" in
    "HTTP/1.1 201"*) ;;
    *) return 1 ;;
  esac
  (umask 077 && printf '%s' "${reply#*$'\r\n\r\n'}" >"$state/signin.json")
}
sign_in || { echo "the stand-in did not sign uid 1 in" >&2; exit 1; }
export QOV_SIGNIN_FILE="$state/signin.json"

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
"$build/bin/QOV Studio" "$@"
