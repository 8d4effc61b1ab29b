#!/usr/bin/env bash
# Brings the translation sources in resources/Test up to date with the texts of source/ (and
# its .ui forms): new texts are added unfinished, vanished ones dropped. Translate the
# unfinished ones, then build: lrelease makes the files the program loads.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

lupdate="$(qmake6 -query QT_INSTALL_BINS 2>/dev/null || echo /usr/lib/qt6/bin)/lupdate"
[ -x "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || { echo "lupdate not found: install qt6-l10n-tools" >&2; exit 1; }

cd "$QOV_ROOT"
"$lupdate" -silent -locations none -no-obsolete -source-language zh_CN -target-language en \
  -I source source -ts resources/Test/qov_studio_en.ts
"$lupdate" -silent -locations none -no-obsolete -source-language zh_CN -target-language ja_JP \
  -I source source -ts resources/Test/qov_studio_jp.ts
