#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config lld mold \
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev libgl-dev \
  libsqlite3-dev sqlite3 libpugixml-dev libsodium-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev locales \
  fonts-liberation2 fonts-dejavu-core \
  poppler-utils libwmf-bin fonts-urw-base35 libqpdf-dev qpdf \
  libxml2-utils w3c-sgml-lib libpng-dev zlib1g-dev netpbm libshp-dev \
  python3 python3-ezdxf python3-yaswfp python3-fontforge file \
  libreoffice-writer-nogui >/dev/null
# A Greek locale, so the tests can show that the machine's locale never
# changes the program's numbers and dates.
if ! locale -a 2>/dev/null | grep -qi '^el_GR\.utf-\?8$'; then
  $SUDO sed -i 's/^# *\(el_GR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
# Qt's own translation catalogues: the programs load its Greek one for the
# standard dialogs when it is there (they carry the texts of the dialogs
# they show themselves, for a catalogue without Greek).
$SUDO apt-get install -y -qq --no-install-recommends qt6-translations-l10n >/dev/null
# The SVG export's tests render its files with rsvg-convert and read its
# JPEG pictures with djpeg.
$SUDO apt-get install -y -qq --no-install-recommends librsvg2-bin libjpeg-turbo-progs >/dev/null
