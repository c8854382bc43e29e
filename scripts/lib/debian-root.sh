# A fresh minimal Debian 12 root, as a new user's machine has it, for the gates that install or
# run the project there (sourced by scripts/fresh-debian-test and scripts/package-test; they need
# root). The bare root, made by debootstrap (variant minbase, plus git, ca-certificates and sudo)
# from Debian's own archive, is kept as a tarball and the downloaded packages in a folder, in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/fakecall/fresh-debian
# so a later run downloads nothing; every root starts from the bare one all the same.
#   debian_root_make ROOT [ARCHIVES]
#                               a fresh root in ROOT (emptied first), mounted and ready; its
#                               downloads kept in ARCHIVES (default: the cache's; roots that
#                               install at the same time need one each, apt locks the folder)
#   debian_root_run ROOT CMD... a command inside, with a login's plain environment
#   debian_root_release ROOT    ends what runs inside and unmounts everything under ROOT
#   debian_root_remove ROOT     releases ROOT and deletes it
# Callers set `trap 'debian_root_release ROOT' EXIT`, so that nothing stays mounted.

debian_root_cache=${XDG_CACHE_HOME:-$HOME/.cache}/fakecall/fresh-debian
debian_root_mirror=http://deb.debian.org/debian

debian_root_say() { echo "debian-root: $*" >&2; }
debian_root_mounts() { findmnt -rn -o TARGET | grep -E "^$1(/|$)" | sort -r || true; }

debian_root_release() {
  local root=$1 proc target
  for proc in /proc/[0-9]*; do
    [[ "$(readlink "$proc/root" 2>/dev/null)" == "$root" ]] && kill -KILL "${proc#/proc/}" 2>/dev/null
  done
  for target in $(debian_root_mounts "$root"); do umount -l "$target" 2>/dev/null || true; done
  if [[ -n "$(debian_root_mounts "$root")" ]]; then
    debian_root_say "could not unmount: $(debian_root_mounts "$root" | tr '\n' ' ')"
    return 1
  fi
}

debian_root_remove() {
  debian_root_release "$1"
  rm -rf --one-file-system "$1"
}

# The bare root's tarball, made again when a week old.
debian_root_base() {
  local cache=$debian_root_cache base=$debian_root_cache/bookworm-minbase.tar
  mkdir -p "$cache/debootstrap" "$cache/archives/partial"
  find "$base" -mtime -7 2>/dev/null | grep -q . && return 0
  debian_root_say "making a minimal Debian 12 root with debootstrap"
  local fresh=$cache/making
  rm -rf --one-file-system "$fresh"
  debootstrap --variant=minbase --include=git,ca-certificates,sudo --cache-dir="$cache/debootstrap" \
    bookworm "$fresh" "$debian_root_mirror" >"$cache/debootstrap.log" 2>&1 || {
    tail -20 "$cache/debootstrap.log" >&2
    debian_root_say "debootstrap failed (its log: $cache/debootstrap.log)"
    return 1
  }
  tar -C "$fresh" -cf "$base.new" . && mv "$base.new" "$base"
  rm -rf --one-file-system "$fresh"
}

debian_root_make() {
  local root=$1 archives=${2:-$debian_root_cache/archives}
  debian_root_base
  debian_root_remove "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$debian_root_cache/bookworm-minbase.tar"
  # Debian's sources, as an installed system has them; this machine's name resolution and its
  # way of reaching the archive (apt's proxy and date-check settings), so the root downloads
  # what the host can.
  cat >"$root/etc/apt/sources.list" <<SOURCES
deb $debian_root_mirror bookworm main
deb $debian_root_mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
  cp /etc/resolv.conf /etc/hosts "$root/etc/"
  grep -lE '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy)' /etc/apt/apt.conf.d/* 2>/dev/null |
    xargs -r cp -t "$root/etc/apt/apt.conf.d/"
  # A throw-away system: dpkg need not sync every file it unpacks.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/throw-away"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mkdir -p "$archives/partial"
  mount --bind "$archives" "$root/var/cache/apt/archives"
}

debian_root_run() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
