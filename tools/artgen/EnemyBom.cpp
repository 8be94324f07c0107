/*
 * Builds the picture of the enemy being blown up by drawing it as usual and then painting flames
 * over it from a character map. The enemy's picture comes from drawEnemy, so a change to that
 * drawing also shows here wherever the map leaves gaps. The overlay edits that picture in place,
 * and the finished result is handed back to the caller.
 */
#include "Sprites.h"

#include "PixelMap.h"

namespace artgen {

// A red burst with a yellow star at its heart laid over the upper part of the enemy; where
// the map shows '-' the enemy still shows between the flames, and the tail's tip is untouched.
Picture drawEnemyBom() {
    // The enemy has to be drawn first, because the overlay only adds to the pixels already in bom.
    Picture bom = drawEnemy();
    // Each character stands for one pixel, in rows of 41 characters by 51 rows. In the first row
    // only columns 8, 16 and 25, counted from 0, turn red; the rest keep the enemy's pixels. The
    // last ten rows are all '-', which leaves the tail's tip as drawn.
    overlayMap(bom, R"(
--------R-------R--------R---------------
--------RR------R-------RR---------------
---------R------R-------R----------------
--R------RR-----R------RR----------------
---R-----RR----RRR----RRR----------------
---RR----RRR---RRR----RR-------R---------
----RRR---RRR--RRR---RRR-----RR----------
-----RRR--RRR--RRR--RRRR----RR-----------
-----RRRR-RRRR-RRR--RRR----RRR-----------
------RRRRRRRRRRRRRRRRR--RRRR------------
-------RRRRRRRRRRRRRRRR-RRRR-------------
-------RRRRRRRRRYRRRRRRRRRR--------------
--------RRRRRRRRYRRRRRRRRR-----------RR--
--------RRRRRRRRYRRRRRRRRR-----RRRRRR----
-------RRRRRRRRYYYRRRRRRRRRRRRRRRRR------
RRRRRRRRRRRRRYYYYYYYRRRRRRRRRRRRR--------
--RRRYYYYYYYYYYYYYYYYRRRRRRRRRR----------
----RRRYYYYYYYYYYYYYYYYYYYYYR------------
------RRRYYYYYYYYYYYYYYYYYR--------------
-----RRRRRYYYYYYYYYYYYYYRRRR-------------
------RRRRRYYYYYYYYYYYRRRRRRRRR----------
------RRRRRYYYYYYYYYYYRRRRRRRRRRRR-------
-----RRRRRRRYYYYYYYYYRRRRRRRRRRRRRRRR----
---RRRRRRRRYYYYYYYYYYYRRRRR--------------
--RRRRRRRRRYYYRRYRRYYYRRRR---------------
RR------RRYYYRRRRRRRYYYRR----------------
---------RYRRRRRRRRRRRYRR----------------
---------YRRRRRRRRRRRRRYRR---------------
--------RRRRRRRRRRRRRR--RRR--------------
--------RRR-RRRRRRRRRR---RRR-------------
-------RRR--RRRRRRRRRR----RR-------------
-------RR---RRR-RRRRRR------R------------
------RR----RR--RRRRRRR------------------
------R-----RR--RRR-RRR------------------
-----R------RR--RRR--RR------------------
-----------RR----RR--RR------------------
-----------RR----RR---R------------------
-----------R-----RR----R-----------------
-----------R------R----R-----------------
------------------R----------------------
------------------R----------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
-----------------------------------------
)");
    return bom;
}

} // namespace artgen
