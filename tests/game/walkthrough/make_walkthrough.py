# Writes walkthrough.gls: the level walked from the start to the way out, prop by prop.
# Run: python3 tests/game/walkthrough/make_walkthrough.py tests/game/walkthrough/walkthrough.gls
# Walks are timed from the walking speed (2.5 m/s, a quarter second to get going); after each the
# player is set onto the point aimed at, a correction of a few centimetres. Facing is a yaw set on
# the body and a look for the pitch (0.3 degrees per unit, within 60 degrees) inside the chest of
# drawers, where a view at the middle of a drawer would strike the carcass; `face PATH` after that.
import math,sys
EYE=1.682
out=[]
pos=None; floor=0.0; pitch=0.0
def o(s): out.append(s)
def start(p):
    global pos; pos=p
def walk(to, note=None, fl=None, slow=1.0, snap=True):
    global pos, floor
    if note: o('# '+note)
    dx=to[0]-pos[0]; dz=to[1]-pos[1]; d=math.hypot(dx,dz)
    yaw=math.degrees(math.atan2(dx,dz))
    o('set /Player.Transform.eulerAngles [0, %.1f, 0]'%yaw)
    n=max(6,round((d+0.23)*24*slow)) if d>=0.9 else max(4,round(d*30))
    o('axis Vertical 1'); o('frames %d'%n); o('axis Vertical clear'); o('frames 20')
    if fl is not None: floor=fl
    o('get /Player.Transform.position')
    if snap: o('set /Player.Transform.position [%.2f, %.2f, %.2f]'%(to[0],floor,to[1]))
    o('frames 5')
    pos=to
def face(aim):
    global pitch
    dx=aim[0]-pos[0]; dz=aim[2]-pos[1]
    yaw=math.degrees(math.atan2(dx,dz))
    down=math.degrees(math.atan2(floor+EYE-aim[1], math.hypot(dx,dz)))
    assert abs(down)<59.5,(aim,down)
    o('set /Player.Transform.eulerAngles [0, %.1f, 0]'%yaw)
    dy=-(down-pitch)/0.3
    if abs(dy)>0.01: o('look 0 %.1f'%dy)
    pitch=down
    o('frames 25')
faced=False
def use(aim, prompt, checks=(), note=None, wait=40, path=None):
    global faced
    if note: o('# '+note)
    if path:
        o('face '+path); o('frames 25'); faced=True
    else:
        assert not faced, 'a look-based aim after a face: the pitch is no longer known'
        face(aim)
    o('expect /Player/ViewRoot/CameraRig/Camera.RaycastDetect.LastPrompt "%s"'%prompt)
    o('expect %s.text "%s"'%(PROMPT,prompt))
    o('press Interact'); o('frames %d'%wait)
    for c in checks: o('expect '+c)
GM='/Managers.Tavrin::GameManager'
# The prompt line on screen, the one the level ray writes through the interface.
PROMPT='/Interface/Hud/LevelPrompt.eng::Text'
EX='/Managers.ExitDoorSetup'
CH='/Bedroom/ChestOfDrwers.ChestOfDrwers'
o('# The level from the start to the way out: walked, faced and pressed in the puzzle\'s order.')
o('# After each walk the player is set onto the point the walk aimed at (a correction of a few cm).')
o('seed 7'); o('scene InGame_Gloamwick2'); o('frames 10')
o('# The ghost waits at home, held still.')
o('set /Store/GhostHome/GameObjectHatman.GhostController.deathState true')
o('expect %s.dayCount 1'%GM)
start((3.2,1.4))
walk((1.4,2.6),'The bedroom: the chest of drawers, close up for the top drawer.')
use((0.591,0.735,2.6),'Drawer1',['%s.door1Open true'%CH])
use((0.795,0.70,2.75),'Door Key',['%s.doorKeyCount 1'%GM])
walk((1.75,2.6),'A step back: shut it, open the middle one.')
use((0.95,0.78,2.6),'Drawer1',['%s.door1Open false'%CH])
use((0.591,0.47,2.6),'Drawer2',['%s.door2Open true'%CH])
walk((1.6,2.6))
use((0.795,0.435,2.5),'Access Card',['%s.sliderDoorAccessCardCount 1'%GM])
walk((1.75,2.6))
use((0.95,0.50,2.6),'Drawer2',['%s.door2Open false'%CH])
use((0.591,0.22,2.6),'Drawer3',['%s.door3Open true'%CH])
walk((1.7,2.6))
use((0.795,0.185,2.6),'Diamond Box Key',['%s.specialKeyCount 1'%GM])
walk((4.1,1.4),'The first number chest.')
use((4.1,0.53,0.43),'Collect Number',['%s.collectedNumberCount 1'%GM],path='/Bedroom/NumberChest1/chestBoxNumber')
walk((2.5,2.1),'The generator door key on the desk, round the chair.')
walk((0.9,1.7))
use((1.24,0.81,0.43),'Generator Door Key',['%s.generatorKeyCollected true'%EX],path='/Bedroom/GeneratorKeyHolder/GeneratorDoorKey')
walk((3.0,3.6),'Out to the corridor and east to the key door.')
walk((3.0,6.0))
walk((14.0,6.3))
use((14.0,1.05,5.0),'Use Key To Open',['/Doors/DoorNormalOpened.DoorNormal.IsOpen true','%s.doorKeyCount 0'%GM],wait=90,path='/Doors/DoorNormal')
walk((14.0,3.4),'The office.')
walk((12.8,3.6))
use((11.5,0.25,3.6),'Open Chest',[],path='/Office/Chest_Gold')
walk((13.4,1.8),'The escape door key on the desk.')
use((13.6,0.81,0.5),'Door Key',['%s.mainDoorKeyCollected true'%EX],path='/Office/MainDoorKeyHolder/MainDoorKey')
walk((15.3,2.4),'The second number chest.')
use((16.55,0.53,2.4),'Collect Number',['%s.collectedNumberCount 2'%GM],path='/Office/NumberChest2/chestBoxNumber')
walk((14.0,3.4),'Back to the corridor and west to the card door.')
walk((14.0,6.0))
walk((7.5,5.8))
use((7.5,1.13,7.0),'Use Access Card To Open Door',['/Doors/Door_Slider.DoorSlider.IsOpen true'],wait=90,path='/Doors/Door_Slider')
walk((7.5,7.7),'The study.')
walk((7.5,10.2))
use((7.5,0.25,11.5),'Open Chest',['%s.specialKeyCount 0'%GM],wait=70,path='/Study/Chest_Main')
use((7.5,0.16,11.45),'Door Lock Code',['%s.doorLockCodeCollected true'%EX,'%s.collectedNumberCount 3'%GM],path='/Study/Chest_Main/DoorLockCode')
walk((9.0,10.3),'The random drawer (seed 7 puts it in the study).')
use((9.0,0.45,11.63),'Open Drawer',[],wait=60,path='/RandomDrawer/DrawerRandom')
use((9.0,0.68,11.19),'Collect Axe',['%s.axeCollected true'%EX],path='/RandomDrawer/DrawerRandom/Drawer/axe')
walk((8.1,9.0),'Out of the study, east to the main door.')
walk((7.5,7.7))
walk((7.5,6.0))
walk((13.0,5.8))
use((13.0,1.025,7.0),'Collect 3 Digits To Open',[],wait=90,path='/Doors/MainDoorway/MainDoor')
walk((13.0,8.6),'The hall, past the open leaf to the foot of the stair and up to the gallery.')
walk((15.5,8.6))
walk((16.3,7.7))
walk((17.85,7.7))
walk((17.85,13.3),fl=3.0,slow=1.15)
walk((18.0,14.6))
use((19.0,4.025,14.5),'Open Door',[],wait=90,path='/GeneratorRoom/GeneratorDoorway/Hinge/GeneratorDoor')
walk((21.0,14.6),'The generator room.')
use((22.176,3.344,14.388),'Generator Switch',['%s.generatedSwitchedOff true'%EX],path='/GeneratorRoom/Generator/generatorSwitch')
walk((18.2,14.6),'Back down to the escape door.')
walk((17.85,13.3))
walk((17.85,7.9),fl=0.0,slow=1.15)
walk((14.0,8.0))
walk((13.5,15.6))
use((13.5,1.015,16.815),'Use Lock',['%s.keyUsed true'%EX],path='/Hall/lock')
use((13.5,1.55,16.80),'Use Axe',['%s.axeUsed true'%EX],path='/Hall/plank')
use((13.3,1.1,16.96),'Escape Door',['%s.EscapeDoorOpen true'%EX],wait=120,path='/Hall/EscapeDoorLeaves/Hinge/MainDoorLeft')
walk((13.5,18.8),'Out through the escape door: walked, not set.',snap=False)
o('frames 10')
o('expect %s.gameFinished true'%GM)
o('# The win panel is up; the test reads the line find prints.')
o('find GameWinPanel')
o('quit')
open(sys.argv[1],'w').write('\n'.join(out)+'\n')
