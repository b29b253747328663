// One game between korvi and GNU Go through the @sabaki/gtp controller, with
// korvi pondering (its default), a clock kept here and time_left before
// every genmove, played to two passes and scored by both engines.
//
//   NODE_PATH=/tmp/sabaki/node_modules node sabaki_game.js SIZE KORVI_COLOUR \
//       MAIN BYO STONES SGF_OUT -- KORVI_CMD... -- GNUGO_CMD...
//
// Besides the controller's own parsing, korvi's raw standard output is read
// line by line and held to the framing every controller relies on: each
// reply starts with "=id" or "?id" for the id of the oldest open command,
// ends with exactly one empty line, and no line comes without an open
// command. Any breach is printed as "FRAMING:" and makes the exit status 1.
const {Controller} = require('@sabaki/gtp')
const fs = require('fs')

const argv = process.argv.slice(2)
const [size, korviColour, mainTime, byoTime, byoStones, sgfOut] = argv
const cut1 = argv.indexOf('--'), cut2 = argv.indexOf('--', cut1 + 1)
const korviCmd = argv.slice(cut1 + 1, cut2), gnugoCmd = argv.slice(cut2 + 1)
const N = parseInt(size)

const korvi = new Controller(korviCmd[0], korviCmd.slice(1))
const gnugo = new Controller(gnugoCmd[0], gnugoCmd.slice(1))
korvi.start()
gnugo.start()

let faults = 0, sent = 0, replies = 0, nextId = 1
const open = []  // ids of korvi's commands still waiting for their reply
let inReply = false, buffer = ''
const fault = msg => { faults++; console.log('FRAMING: ' + msg) }
korvi.process.stdout.on('data', data => {
  buffer += data.toString()
  let at
  while ((at = buffer.indexOf('\n')) >= 0) {
    const line = buffer.slice(0, at)
    buffer = buffer.slice(at + 1)
    if (line.includes('\r')) fault('carriage return in ' + JSON.stringify(line))
    if (!inReply) {
      if (line === '') { fault('empty line outside a reply'); continue }
      const m = /^([=?])(\d+)( |$)/.exec(line)
      if (!m) { fault('reply does not start with =id or ?id: ' + JSON.stringify(line)); continue }
      if (open.length === 0) { fault('reply without a command: ' + line); continue }
      const id = open.shift()
      if (parseInt(m[2]) !== id) fault(`reply id ${m[2]} for command ${id}`)
      replies++
      inReply = true
    } else if (line === '') {
      inReply = false
    }
  }
})

async function k(name, args = []) {
  const id = nextId++
  open.push(id)
  sent++
  const r = await korvi.sendCommand({id, name, args})
  if (r.error) throw new Error(`korvi ${name} ${args.join(' ')}: ${r.content}`)
  return r.content
}
async function g(name, args = []) {
  const r = await gnugo.sendCommand({name, args})
  if (r.error) throw new Error(`gnugo ${name} ${args.join(' ')}: ${r.content}`)
  return r.content
}

class Clock {
  constructor(main, byo, stones) { Object.assign(this, {main, byo, stones, left: main, inByo: main <= 0, stonesLeft: main <= 0 ? stones : 0}); if (main <= 0) this.left = byo }
  charge(s) {
    this.left -= s
    if (!this.inByo) {
      if (this.left >= 0) return true
      const over = -this.left
      this.inByo = true; this.left = this.byo - over; this.stonesLeft = this.stones
      if (this.left < 0) return false
    }
    if (this.left < 0) return false
    if (--this.stonesLeft <= 0) { this.left = this.byo; this.stonesLeft = this.stones }
    return true
  }
  timeLeft() { return [String(Math.max(0, Math.floor(this.left))), String(this.stonesLeft)] }
}

const LETTERS = 'ABCDEFGHJKLMNOPQRSTUVWXYZ'
function sgfPoint(v) {
  if (v.toLowerCase() === 'pass') return ''
  const x = LETTERS.indexOf(v[0].toUpperCase()), y = parseInt(v.slice(1))
  return 'abcdefghijklmnopqrstuvwxy'[x] + 'abcdefghijklmnopqrstuvwxy'[N - y]
}

async function main() {
  const t0 = Date.now()
  console.log('korvi name/version: ' + await k('name') + ' ' + await k('version'))
  await k('boardsize', [size]); await k('clear_board'); await k('komi', ['7.5'])
  await k('time_settings', [mainTime, byoTime, byoStones])
  for (const c of [['boardsize', [size]], ['clear_board'], ['komi', ['7.5']],
                   ['time_settings', [mainTime, byoTime, byoStones]]]) await g(c[0], c[1] || [])
  const clocks = {B: new Clock(+mainTime, +byoTime, +byoStones), W: new Clock(+mainTime, +byoTime, +byoStones)}
  const moves = []
  let colour = 'B', passes = 0, result = null
  while (true) {
    const isKorvi = colour === korviColour
    const send = isKorvi ? k : g
    await send('time_left', [colour, ...clocks[colour].timeLeft()])
    const start = Date.now()
    const move = (await send('genmove', [colour])).trim()
    if (!clocks[colour].charge((Date.now() - start) / 1000)) { result = `${colour} lost on time`; break }
    if (move.toLowerCase() === 'resign') { result = `${colour} resigned`; break }
    await (isKorvi ? g : k)('play', [colour, move])
    moves.push([colour, move])
    passes = move.toLowerCase() === 'pass' ? passes + 1 : 0
    if (passes >= 2) break
    colour = colour === 'B' ? 'W' : 'B'
  }
  const kScore = await k('final_score'), gScore = await g('final_score')
  const kDead = (await k('final_status_list', ['dead'])).split(/\s+/).filter(Boolean).map(v => v.toUpperCase()).sort()
  const gDead = (await g('final_status_list', ['dead'])).split(/\s+/).filter(Boolean).map(v => v.toUpperCase()).sort()
  console.log(`moves ${moves.length}, ended: ${result || 'two passes'}, ${((Date.now() - t0) / 1000).toFixed(0)} s`)
  console.log(`final_score korvi ${kScore} gnugo ${gScore}`)
  console.log(`dead korvi [${kDead.join(' ')}]`)
  console.log(`dead gnugo [${gDead.join(' ')}]`)
  const body = moves.map(([c, v]) => `;${c}[${sgfPoint(v)}]`).join('')
  const pb = korviColour === 'B' ? 'korvi' : 'gnugo', pw = korviColour === 'B' ? 'gnugo' : 'korvi'
  fs.writeFileSync(sgfOut, `(;GM[1]FF[4]SZ[${N}]KM[7.5]PB[${pb}]PW[${pw}]RE[${result ? '?' : kScore}]${body})\n`)
  const stopped = new Promise(resolve => korvi.once('stopped', resolve))
  await k('quit')
  await stopped
  await gnugo.stop()
  console.log(`korvi commands ${sent}, replies ${replies}, framing faults ${faults}`)
  process.exit(faults === 0 && replies === sent && !result ? 0 : 1)
}
main().catch(err => { console.log('error: ' + err.message); process.exit(2) })
