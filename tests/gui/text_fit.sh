# Whether a window's texts fit, from the report of where each control is and
# how its text fits it (both front ends give the same lines):
#   name kind shown x y width height [needed room size designSize [neededHeight roomHeight]]
# Sourced by the GUI tests of both programs, not run.
#
# check_text_fit REPORT WINDOW_WIDTH WINDOW_HEIGHT: prints each fault, one a
# line, and fails when there is one. A text fits when it needs no more than its
# room, across and down, in a font no smaller than three quarters of the
# design's (a smaller one is no longer read at a glance); a label or a tick
# box, whose control grows with its text, stays inside the window and off the
# other controls shown. The design's own overlaps (a button on a text box's
# corner) are no fault: only the growing controls are looked at.
check_text_fit() {
  awk -v W="$2" -v H="$3" '
    NF < 7 { next }
    {
      n++; name[n] = $1; kind[n] = $2; shown[n] = $3; x[n] = $4; y[n] = $5; w[n] = $6; h[n] = $7
      if (NF >= 11) {
        if ($8 > $9) { print $1 ": its text needs " $8 " pixels across, and has " $9; bad = 1 }
        if ($10 * 4 < $11 * 3) { print $1 ": its text is drawn at " $10 " pixels, the design asks " $11; bad = 1 }
      }
      if (NF >= 13 && $12 > $13) { print $1 ": its lines need " $12 " pixels down, and have " $13; bad = 1 }
    }
    END {
      for (i = 1; i <= n; i++) {
        if (shown[i] != 1 || (kind[i] != "label" && kind[i] != "checkbox")) continue
        if (x[i] + w[i] > W || y[i] + h[i] > H) { print name[i] ": reaches out of the window"; bad = 1 }
        for (j = 1; j <= n; j++) {
          if (j == i || shown[j] != 1 || kind[j] == "groupbox" || w[j] == 0 || h[j] == 0) continue
          if (x[i] < x[j] + w[j] && x[j] < x[i] + w[i] && y[i] < y[j] + h[j] && y[j] < y[i] + h[i]) {
            print name[i] " lies over " name[j]; bad = 1
          }
        }
      }
      exit bad
    }' <<<"$1"
}
